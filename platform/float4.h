#pragma once

#include "platform/maths.h"
#include "platform/platform.h"

// Four floats or four 32-bit integers at once, for filling whole vertices and laying out
// several flare elements together. On x86 these are SSE registers; any other target gets the
// same results lane by lane.
namespace platform {

#if defined(__SSE2__)

using Float4 = float __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));

// Truncates each lane toward zero; NaN and values outside the int32 range give INT32_MIN,
// as TruncateToInt32 does.
inline Int4 TruncateToInt32x4(Float4 v) { return __builtin_ia32_cvttps2dq(v); }

inline Float4 ToFloat4(Int4 v) { return __builtin_convertvector(v, Float4); }

// True when a < b or c > d in any lane.
inline bool AnyBelowOrAbove(Float4 a, Float4 b, Float4 c, Float4 d) {
    return __builtin_ia32_movmskps(__builtin_bit_cast(Float4, (a < b) | (c > d))) != 0;
}

inline Int4 Or(Int4 a, Int4 b) { return a | b; }

#else

struct Float4 {
    float lane[4];
    float operator[](int i) const { return lane[i]; }
    friend Float4 operator+(Float4 a, Float4 b) { return {{a[0] + b[0], a[1] + b[1], a[2] + b[2], a[3] + b[3]}}; }
    friend Float4 operator-(Float4 a, Float4 b) { return {{a[0] - b[0], a[1] - b[1], a[2] - b[2], a[3] - b[3]}}; }
    friend Float4 operator*(Float4 a, Float4 b) { return {{a[0] * b[0], a[1] * b[1], a[2] * b[2], a[3] * b[3]}}; }
};
struct Int4 {
    int32_t lane[4];
    int32_t operator[](int i) const { return lane[i]; }
};

inline Int4 TruncateToInt32x4(Float4 v) {
    return {{TruncateToInt32(v[0]), TruncateToInt32(v[1]), TruncateToInt32(v[2]), TruncateToInt32(v[3])}};
}

inline Float4 ToFloat4(Int4 v) {
    return {{static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]), static_cast<float>(v[3])}};
}

inline bool AnyBelowOrAbove(Float4 a, Float4 b, Float4 c, Float4 d) {
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        any = any || a[i] < b[i] || c[i] > d[i];
    }
    return any;
}

inline Int4 Or(Int4 a, Int4 b) { return {{a[0] | b[0], a[1] | b[1], a[2] | b[2], a[3] | b[3]}}; }

#endif

inline Float4 Splat(float value) { return Float4{value, value, value, value}; }

// A float lane that holds the bits of an integer, for records that mix the two.
constexpr float BitsAsFloat(uint32_t bits) { return __builtin_bit_cast(float, bits); }
constexpr uint32_t FloatBits(float value) { return __builtin_bit_cast(uint32_t, value); }

// Unaligned; the compiler's own copy, which the module's builds do not take from a C library.
inline Float4 Load4(const float* from) {
    Float4 v;
    __builtin_memcpy(&v, from, sizeof v);
    return v;
}

inline void Store4(void* to, Float4 v) { __builtin_memcpy(to, &v, sizeof v); }
inline void Store4(void* to, Int4 v) { __builtin_memcpy(to, &v, sizeof v); }

}  // namespace platform
