#pragma once

#include "platform/maths.h"
#include "platform/platform.h"

// Four floats or four 32-bit integers at once, for laying out several flare elements together
// and filling whole vertices. On x86 these are SSE registers; any other target gets the same
// results lane by lane. Integer lanes shift and add as unsigned words, wrapping.
namespace platform {

#if PLATFORM_SSE2
inline namespace sse {

using Float4 = float __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));
using UInt4 = uint32_t __attribute__((vector_size(16)));

inline Float4 Splat(float value) { return Float4{value, value, value, value}; }

// Truncates each lane toward zero; NaN and values outside the int32 range give INT32_MIN,
// as TruncateToInt32 does.
inline Int4 TruncateToInt32x4(Float4 v) { return __builtin_ia32_cvttps2dq(v); }
inline Float4 ToFloat4(Int4 v) { return __builtin_convertvector(v, Float4); }

inline Int4 ShiftLeft(Int4 v, int bits) { return __builtin_bit_cast(Int4, __builtin_bit_cast(UInt4, v) << bits); }
inline Int4 WrappingAdd(Int4 a, Int4 b) {
    return __builtin_bit_cast(Int4, __builtin_bit_cast(UInt4, a) + __builtin_bit_cast(UInt4, b));
}
inline Int4 WrappingSub(Int4 a, Int4 b) {
    return __builtin_bit_cast(Int4, __builtin_bit_cast(UInt4, a) - __builtin_bit_cast(UInt4, b));
}

// Lanes 0 to 3 name a's lanes, 4 to 7 b's.
template <int I0, int I1, int I2, int I3>
Float4 Shuffle(Float4 a, Float4 b) {
    return __builtin_shufflevector(a, b, I0, I1, I2, I3);
}
template <int I0, int I1, int I2, int I3>
Int4 Shuffle(Int4 a, Int4 b) {
    return __builtin_shufflevector(a, b, I0, I1, I2, I3);
}

// All ones in each lane where the comparison holds; false for NaN.
inline Int4 Less(Float4 a, Float4 b) { return a < b; }
inline Int4 Greater(Float4 a, Float4 b) { return a > b; }
inline Int4 Equal(Float4 a, Float4 b) { return a == b; }
inline Int4 And(Int4 a, Int4 b) { return a & b; }
inline Int4 Or(Int4 a, Int4 b) { return a | b; }
// b where a is clear.
inline Int4 AndNot(Int4 a, Int4 b) { return ~a & b; }
// a's lane where the mask is set, b's elsewhere.
inline Float4 Select(Int4 mask, Float4 a, Float4 b) {
    return __builtin_bit_cast(Float4, (mask & __builtin_bit_cast(Int4, a)) | (~mask & __builtin_bit_cast(Int4, b)));
}
// a's lane where the mask is set, +0 elsewhere.
inline Float4 SelectOrZero(Int4 mask, Float4 a) {
    return __builtin_bit_cast(Float4, mask & __builtin_bit_cast(Int4, a));
}
// movmskps gathers the lanes' sign bits: any mask lane set, or any lane negative.
inline bool AnyLane(Int4 mask) { return __builtin_ia32_movmskps(__builtin_bit_cast(Float4, mask)) != 0; }
inline bool AnySignBit(Int4 v) { return __builtin_ia32_movmskps(__builtin_bit_cast(Float4, v)) != 0; }
// Bit i set where lane i's sign bit is: for a mask, the lanes where it holds.
inline int32_t SignBits(Int4 v) { return __builtin_ia32_movmskps(__builtin_bit_cast(Float4, v)); }
// Integer lanes all equal: an integer compare, which no SSE state affects.
inline bool SameLanes(Int4 a, Int4 b) { return __builtin_ia32_movmskps(__builtin_bit_cast(Float4, a == b)) == 0xf; }

}  // namespace sse
#else
inline namespace lanes {

struct Float4 {
    float lane[4];
    float operator[](int i) const { return lane[i]; }
};
struct Int4 {
    int32_t lane[4];
    int32_t operator[](int i) const { return lane[i]; }
};

template <typename Out, typename In, typename Op>
Out EachLane(In a, In b, Op op) {
    Out out;
    for (int i = 0; i < 4; ++i) {
        out.lane[i] = op(a[i], b[i]);
    }
    return out;
}

inline Float4 operator+(Float4 a, Float4 b) {
    return EachLane<Float4>(a, b, [](float x, float y) { return x + y; });
}
inline Float4 operator-(Float4 a, Float4 b) {
    return EachLane<Float4>(a, b, [](float x, float y) { return x - y; });
}
inline Float4 operator*(Float4 a, Float4 b) {
    return EachLane<Float4>(a, b, [](float x, float y) { return x * y; });
}
inline Float4 operator/(Float4 a, Float4 b) {
    return EachLane<Float4>(a, b, [](float x, float y) { return x / y; });
}

inline Float4 Splat(float value) { return Float4{{value, value, value, value}}; }

inline Int4 TruncateToInt32x4(Float4 v) {
    return Int4{{TruncateToInt32(v[0]), TruncateToInt32(v[1]), TruncateToInt32(v[2]), TruncateToInt32(v[3])}};
}
inline Float4 ToFloat4(Int4 v) {
    return Float4{
        {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]), static_cast<float>(v[3])}};
}

inline Int4 ShiftLeft(Int4 v, int bits) {
    Int4 out;
    for (int i = 0; i < 4; ++i) {
        out.lane[i] = static_cast<int32_t>(static_cast<uint32_t>(v[i]) << bits);
    }
    return out;
}
inline Int4 WrappingAdd(Int4 a, Int4 b) {
    return EachLane<Int4>(a, b, [](int32_t x, int32_t y) {
        return static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(y));
    });
}
inline Int4 WrappingSub(Int4 a, Int4 b) {
    return EachLane<Int4>(a, b, [](int32_t x, int32_t y) {
        return static_cast<int32_t>(static_cast<uint32_t>(x) - static_cast<uint32_t>(y));
    });
}

template <int I0, int I1, int I2, int I3>
Float4 Shuffle(Float4 a, Float4 b) {
    auto pick = [&](int i) { return i < 4 ? a[i] : b[i - 4]; };
    return Float4{{pick(I0), pick(I1), pick(I2), pick(I3)}};
}
template <int I0, int I1, int I2, int I3>
Int4 Shuffle(Int4 a, Int4 b) {
    auto pick = [&](int i) { return i < 4 ? a[i] : b[i - 4]; };
    return Int4{{pick(I0), pick(I1), pick(I2), pick(I3)}};
}

inline Int4 Less(Float4 a, Float4 b) {
    return EachLane<Int4>(a, b, [](float x, float y) { return x < y ? -1 : 0; });
}
inline Int4 Greater(Float4 a, Float4 b) {
    return EachLane<Int4>(a, b, [](float x, float y) { return x > y ? -1 : 0; });
}
inline Int4 Equal(Float4 a, Float4 b) {
    return EachLane<Int4>(a, b, [](float x, float y) { return x == y ? -1 : 0; });
}
inline Int4 And(Int4 a, Int4 b) {
    return EachLane<Int4>(a, b, [](int32_t x, int32_t y) { return x & y; });
}
inline Int4 Or(Int4 a, Int4 b) {
    return EachLane<Int4>(a, b, [](int32_t x, int32_t y) { return x | y; });
}
inline Int4 AndNot(Int4 a, Int4 b) {
    return EachLane<Int4>(a, b, [](int32_t x, int32_t y) { return ~x & y; });
}
inline Float4 SelectOrZero(Int4 mask, Float4 a) {
    Float4 out;
    for (int i = 0; i < 4; ++i) {
        out.lane[i] = mask[i] != 0 ? a[i] : 0.0f;
    }
    return out;
}
inline Float4 Select(Int4 mask, Float4 a, Float4 b) {
    Float4 out;
    for (int i = 0; i < 4; ++i) {
        out.lane[i] = mask[i] != 0 ? a[i] : b[i];
    }
    return out;
}
inline bool AnyLane(Int4 mask) { return mask[0] != 0 || mask[1] != 0 || mask[2] != 0 || mask[3] != 0; }
inline bool AnySignBit(Int4 v) { return v[0] < 0 || v[1] < 0 || v[2] < 0 || v[3] < 0; }
inline int32_t SignBits(Int4 v) {
    return (v[0] < 0 ? 1 : 0) | (v[1] < 0 ? 2 : 0) | (v[2] < 0 ? 4 : 0) | (v[3] < 0 ? 8 : 0);
}
inline bool SameLanes(Int4 a, Int4 b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3]; }

}  // namespace lanes
#endif

// Unaligned; the compiler's own copy, which the module's builds do not take from a C library.
inline Float4 Load4(const void* from) {
    Float4 v;
    __builtin_memcpy(&v, from, sizeof v);
    return v;
}
inline Int4 LoadInt4(const void* from) {
    Int4 v;
    __builtin_memcpy(&v, from, sizeof v);
    return v;
}
inline void Store4(void* to, Float4 v) { __builtin_memcpy(to, &v, sizeof v); }
inline void Store4(void* to, Int4 v) { __builtin_memcpy(to, &v, sizeof v); }

}  // namespace platform
