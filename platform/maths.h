#pragma once

#include "platform/platform.h"

// PLATFORM_SSE2: the target's SSE2 instructions do the module's arithmetic. An x86 build
// without them stops here rather than fall back to calls into a C runtime the DLL does not
// have. PLATFORM_PORTABLE_LANES asks for the portable forms, which a test compares with these.
#if defined(PLATFORM_PORTABLE_LANES)
#define PLATFORM_SSE2 0
#elif defined(__SSE2__) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define PLATFORM_SSE2 1
#elif defined(__i386__) || defined(_M_IX86) || defined(__x86_64__)
#error "the module needs SSE2 on x86: build it with /arch:SSE2 (clang-cl, cl) or -msse2 (clang, gcc)"
#else
#define PLATFORM_SSE2 0
#endif

// Float maths shared by both builds. Everything here is SSE arithmetic, never the x87 stack,
// so the results are the same in the DLL and the native build whatever precision the host
// thread's x87 control word asks for.
namespace platform {

// A float's exact bits, and the float of some bits.
constexpr uint32_t FloatBits(float value) { return __builtin_bit_cast(uint32_t, value); }
constexpr float BitsAsFloat(uint32_t bits) { return __builtin_bit_cast(float, bits); }
// All of a float but its sign.
constexpr uint32_t kFloatMagnitudeMask = 0x7fffffffu;

struct SineCosine {
    float sine;
    float cosine;
};

// SinCos for angles of 2^-12 and more, infinities and NaN.
SineCosine SinCosOfLargerAngle(float radians);

// Below 2^-12, x^3/6 and x^2/2 are under half an ulp of x and of 1: sin x rounds to x (its sign
// kept, -0 included) and cos x to 1. Cameras often hold such angles (no roll, a level view),
// so this case is decided here without a call.
constexpr uint32_t kTinyAngleBits = 0x39800000u;

// Within one ulp of the correctly rounded float results for every finite angle; the range
// reduction is exact enough for any float, however large. NaN for NaN and infinities.
inline SineCosine SinCos(float radians) {
    if ((FloatBits(radians) & kFloatMagnitudeMask) < kTinyAngleBits) {
        return {radians, 1.0f};
    }
    // Taken apart, so that the caller keeps a tiny angle's pair in registers rather than in the
    // memory the call returns through.
    const SineCosine larger = SinCosOfLargerAngle(radians);
    return {larger.sine, larger.cosine};
}

// Truncates toward zero (TruncateToInt32): NaN and values outside the int32 range give
// INT32_MIN. Both builds run on x86, whose SSE conversion instruction gives exactly that for
// every input, so it is used directly rather than a C++ cast, which is undefined outside the
// range; another target gets the same from a range check.
#if PLATFORM_SSE2
inline double Sqrt(double value) {
    using Vector = double __attribute__((vector_size(16)));
    return __builtin_ia32_sqrtsd(Vector{value, 0.0})[0];
}

inline int32_t TruncateToInt32(float value) {
    using Vector = float __attribute__((vector_size(16)));
    return __builtin_ia32_cvttss2si(Vector{value, 0.0f, 0.0f, 0.0f});
}
#else
inline double Sqrt(double value) { return __builtin_sqrt(value); }

inline int32_t TruncateToInt32(float value) {
    // Inside the range the cast is defined; NaN fails both comparisons.
    if (value >= -2147483648.0f && value < 2147483648.0f) {
        return static_cast<int32_t>(value);
    }
    return INT32_MIN;
}
#endif

// Host-given integers are combined with wrapping 32-bit arithmetic.
inline int32_t WrappingSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

}  // namespace platform
