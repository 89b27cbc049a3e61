#pragma once

#include "platform/platform.h"

// Float maths shared by both builds. Everything here is SSE arithmetic, never the x87 stack,
// so the results are the same in the DLL and the native build whatever precision the host
// thread's x87 control word asks for.
namespace platform {

struct SineCosine {
    float sine;
    float cosine;
};

// Within one ulp of the correctly rounded float results for every finite angle; the range
// reduction is exact enough for any float, however large. NaN for NaN and infinities.
SineCosine SinCos(float radians);

inline double Sqrt(double value) {
    using Vector = double __attribute__((vector_size(16)));
    return __builtin_ia32_sqrtsd(Vector{value, 0.0})[0];
}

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
