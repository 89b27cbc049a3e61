#pragma once

#include "platform/platform.h"

// Float maths shared by both builds. Trigonometry and square roots go through the C runtime's
// double functions rounded to float, so the DLL and the native build compute the same numbers.
namespace platform {

float Cos(float radians);
float Sin(float radians);
float Sqrt(float value);

// Truncates toward zero. NaN and values outside the int32 range give INT32_MIN. Both builds
// run on x86, whose SSE conversion instruction gives exactly that for every input, so it is
// used directly rather than a C++ cast, which is undefined outside the range.
inline int32_t TruncateToInt32(float value) {
    using Vector = float __attribute__((vector_size(16)));
    return __builtin_ia32_cvttss2si(Vector{value, 0.0f, 0.0f, 0.0f});
}

// Host-given integers are combined with wrapping 32-bit arithmetic.
inline int32_t WrappingSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

}  // namespace platform
