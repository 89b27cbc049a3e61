#include "tools/lib/texture_recipe/texture_maths.h"

#include <stdint.h>

namespace texture_maths {
namespace {

constexpr double kLn2High = 6.93147180369123816490e-01;
constexpr double kLn2Low = 1.90821492927058770002e-10;
constexpr double kInverseLn2 = 1.44269504088896338700e+00;
// pi/2 in three parts, each exact when multiplied by a small whole number.
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050630396597660e-11;
constexpr double kHalfPi3 = 2.02226624879595063154e-21;
constexpr double kHalfPi = 1.57079632679489661923;
constexpr double kPiDouble = 3.14159265358979323846;
// Below this e^x is under half the smallest float, above this past the largest.
constexpr float kExpUnderflow = -110.0f;
constexpr float kExpOverflow = 89.0f;
// Beyond this many radians Sine gives NaN: the reduction is kept to whole numbers an int holds.
constexpr float kLargestAngle = 1.0e6f;

int NearestWhole(double x) { return static_cast<int>(x < 0.0 ? x - 0.5 : x + 0.5); }

// 1/n! and the like, worked out by the compiler: a series summed by multiplications alone.
struct Series {
    double terms[20];
};

constexpr Series InverseFactorials() {
    Series series{};
    double factorial = 1.0;
    for (int n = 0; n < 20; ++n) {
        if (n > 0) factorial *= n;
        series.terms[n] = 1.0 / factorial;
    }
    return series;
}
constexpr Series kInverseFactorials = InverseFactorials();

// The Taylor series of e^r for |r| <= ln2/2, to well below a double's last bit.
double ExpReduced(double r) {
    double sum = kInverseFactorials.terms[14];
    for (int n = 13; n >= 0; --n) sum = sum * r + kInverseFactorials.terms[n];
    return sum;
}

// sin r and cos r for |r| <= pi/4, by their series in r^2.
double SineReduced(double r) {
    const double r2 = r * r;
    double sum = kInverseFactorials.terms[19];
    for (int n = 17; n >= 1; n -= 2) sum = kInverseFactorials.terms[n] - r2 * sum;
    return r * sum;
}

double CosineReduced(double r) {
    const double r2 = r * r;
    double sum = kInverseFactorials.terms[18];
    for (int n = 16; n >= 0; n -= 2) sum = kInverseFactorials.terms[n] - r2 * sum;
    return sum;
}

// 2^k for the exponents of a double's normal range.
double PowerOfTwo(int k) { return __builtin_bit_cast(double, static_cast<uint64_t>(k + 1023) << 52); }

// atan(t) for 0 <= t <= 1: halved twice, to t <= 0.2, then its series.
double ArcTangentOfRatio(double t) {
    for (int k = 0; k < 2; ++k) t = t / (1.0 + __builtin_sqrt(1.0 + t * t));
    const double t2 = t * t;
    double sum = 0.0;
    for (int n = 29; n >= 1; n -= 2) sum = 1.0 / n - t2 * sum;
    return 4.0 * t * sum;
}

}  // namespace

float Exp(float x) {
    if (!(x >= kExpUnderflow)) return x != x ? x : 0.0f;
    if (x > kExpOverflow) return __builtin_inff();
    const int k = NearestWhole(static_cast<double>(x) * kInverseLn2);
    const double r = (static_cast<double>(x) - k * kLn2High) - k * kLn2Low;
    // k is -159 to 128 here: within a double's range, so no step rounds.
    return static_cast<float>(ExpReduced(r) * PowerOfTwo(k));
}

float Sine(float radians) {
    if (!(Absolute(radians) <= kLargestAngle)) return __builtin_nanf("");
    const double x = static_cast<double>(radians);
    const int k = NearestWhole(x / kHalfPi);
    const double r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
    double value = 0.0;
    switch (k & 3) {
        case 0: value = SineReduced(r); break;
        case 1: value = CosineReduced(r); break;
        case 2: value = -SineReduced(r); break;
        default: value = -CosineReduced(r); break;
    }
    return static_cast<float>(value);
}

float Angle(float y, float x) {
    const double ax = static_cast<double>(Absolute(x));
    const double ay = static_cast<double>(Absolute(y));
    if (ax == 0.0 && ay == 0.0) return x < 0.0f || (x == 0.0f && __builtin_signbit(x)) ? (y < 0.0f ? -kPi : kPi) : y;
    double angle = ay <= ax ? ArcTangentOfRatio(ay / ax) : kHalfPi - ArcTangentOfRatio(ax / ay);
    if (x < 0.0f) angle = kPiDouble - angle;
    return static_cast<float>(y < 0.0f ? -angle : angle);
}

}  // namespace texture_maths
