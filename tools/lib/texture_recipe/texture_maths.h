#pragma once

// The maths of a flare texture, written out in plain IEEE arithmetic so that every build (the
// native tools, the Windows programs, the designer's WebAssembly) makes the same texels bit
// for bit, whatever C library it has or lacks. Each function works in double and rounds once
// to float, so it gives the correctly rounded float in all but the rarest cases.
namespace texture_maths {

constexpr float kPi = 3.14159265f;

// e to the power `x`; 0 below the smallest float, infinity above the largest.
float Exp(float x);
// The sine of `radians`; NaN beyond a million radians either way.
float Sine(float radians);
// The angle of the point (x, y) from the x axis, -pi to pi, as the C library's atan2.
float Angle(float y, float x);
// The correctly rounded square root, as the processor gives it.
inline float SquareRoot(float x) { return __builtin_sqrtf(x); }

inline float Absolute(float x) { return x < 0.0f ? -x : x; }
inline float Least(float a, float b) { return b < a ? b : a; }
inline float Clamped(float x, float least, float most) { return x < least ? least : (most < x ? most : x); }

}  // namespace texture_maths
