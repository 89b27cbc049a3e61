/*
 * Computes float cosine, sine and square root by widening to double and rounding the double result
 * back.
 */
#include "platform/maths.h"
#include "platform/win32/system_imports.h"

namespace platform {

float Cos(float radians) { return static_cast<float>(cos(static_cast<double>(radians))); }
float Sin(float radians) { return static_cast<float>(sin(static_cast<double>(radians))); }
float Sqrt(float value) { return static_cast<float>(sqrt(static_cast<double>(value))); }

}  // namespace platform
