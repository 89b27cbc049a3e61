/*
 * Pushes two tables of inputs through the operations of platform/float4.h and appends each result
 * to one list of words. Lists from two builds are compared by position, so the order and number of
 * Put and push_back calls must not depend on the lanes in use. The unnamed namespace lets several
 * files of one program define these functions without clashing at link time.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "platform/float4.h"

// Every four-lane operation on awkward inputs, its results as bits. Each file that includes
// this gets its own copy, built with whichever lanes that file's platform takes.
namespace {

using platform::Float4;
using platform::Int4;

// 2147483648 is the first float above the int32 range and -2147483904 the first below it. 16777217
// has no float of its own and becomes 16777216; 1e-40 is a denormal.
constexpr float kAwkward[] = {0.0f,
                              -0.0f,
                              1.5f,
                              -1.5f,
                              2.5f,
                              -2.5f,
                              1e9f,
                              -1e9f,
                              2147483648.0f,
                              -2147483904.0f,
                              3e38f,
                              -3e38f,
                              __builtin_inff(),
                              -__builtin_inff(),
                              __builtin_nanf(""),
                              0.49999997f,
                              16777217.0f,
                              1e-40f};
// The minimum is written as a difference because 0x80000000 alone is an unsigned literal.
// 0x12345678 needs more than 24 significant bits, so its conversion to float must round.
constexpr int32_t kAwkwardInts[] = {0, 1, -1, 255, 256, 65535, -65536, 0x7fffffff, -0x7fffffff - 1, 0x12345678};

// Words keep what float comparison loses: the sign of zero and the bits of a NaN.
void Put(std::vector<uint32_t>& out, Float4 v) {
    for (int i = 0; i < 4; ++i) out.push_back(platform::FloatBits(v[i]));
}
void Put(std::vector<uint32_t>& out, Int4 v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint32_t>(v[i]));
}

std::vector<uint32_t> RunFloat4Ops() {
    std::vector<uint32_t> out;
    constexpr int kFloats = sizeof kAwkward / sizeof kAwkward[0];
    constexpr int kInts = sizeof kAwkwardInts / sizeof kAwkwardInts[0];
    for (int i = 0; i < kFloats; ++i) {
        // Different strides through the table bring unlike values together. For i = 0 the first
        // lanes are 0 and -0, and the third are -1e9 and 0, a division by zero.
        const Float4 a = {kAwkward[i], kAwkward[(i + 3) % kFloats], kAwkward[(i + 7) % kFloats],
                          kAwkward[(i + 11) % kFloats]};
        const Float4 b = {kAwkward[(i + 1) % kFloats], kAwkward[(i + 5) % kFloats], kAwkward[i],
                          kAwkward[(i + 13) % kFloats]};
        Put(out, a + b);
        Put(out, a - b);
        Put(out, a * b);
        Put(out, a / b);
        Put(out, platform::TruncateToInt32x4(a));
        Put(out, platform::Shuffle<0, 4, 1, 5>(a, b));
        Put(out, platform::Shuffle<2, 6, 3, 7>(a, b));
        Put(out, platform::Shuffle<2, 3, 6, 7>(a, b));
        const Int4 less = platform::Less(a, b), greater = platform::Greater(a, b);
        Put(out, less);
        Put(out, greater);
        Put(out, platform::And(less, Int4{-1, -1, 0, 0}));
        // No lane is both less and greater, so the result is one of the two masks whole and shows
        // which operand was inverted.
        Put(out, platform::AndNot(less, greater));
        Put(out, platform::Or(less, Int4{0, -1, 0, 0}));
        out.push_back(static_cast<uint32_t>(platform::SignBits(less)));
        Put(out, platform::Select(less, a, b));
        // Equal lanes, -0 against 0 and NaN against itself among them.
        Put(out, platform::Equal(a, b));
        Put(out, platform::Equal(a, a));
        Put(out, platform::Equal(a, platform::Select(less, a, b)));
        Put(out, platform::SelectOrZero(less, a));
        out.push_back(platform::AnyLane(less) ? 1u : 0u);
        Put(out, platform::Splat(kAwkward[i]));
    }
    for (int i = 0; i < kInts; ++i) {
        const Int4 a = {kAwkwardInts[i], kAwkwardInts[(i + 1) % kInts], kAwkwardInts[(i + 4) % kInts],
                        kAwkwardInts[(i + 7) % kInts]};
        const Int4 b = platform::Shuffle<3, 2, 5, 4>(a, Int4{kAwkwardInts[(i + 2) % kInts], 7, -9, 1});
        Put(out, platform::ToFloat4(a));
        // Shifting 65535 by 16 carries ones into the sign bit.
        Put(out, platform::ShiftLeft(a, 16));
        Put(out, platform::ShiftLeft(a, 8));
        Put(out, platform::WrappingAdd(a, b));
        Put(out, platform::WrappingSub(a, b));
        out.push_back(platform::AnySignBit(a) ? 1u : 0u);
        out.push_back(static_cast<uint32_t>(platform::SignBits(a)));
        out.push_back(platform::SameLanes(a, b) ? 1u : 0u);
        // Equal by construction, so the true answer is covered as well.
        out.push_back(platform::SameLanes(a, a) ? 1u : 0u);
        const int32_t words[4] = {a[0], a[1], a[2], a[3]};
        Put(out, platform::LoadInt4(words));
        float stored[4];
        platform::Store4(stored, platform::ToFloat4(b));
        Put(out, platform::Load4(stored));
    }
    return out;
}

}  // namespace
