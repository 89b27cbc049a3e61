#include "platform/maths.h"

namespace platform {
namespace {

// The bits of 2/pi, most significant first, behind one word of zeros that stands for the
// integer part; a float's exponent picks the 96-bit window that matters for it.
constexpr uint32_t kTwoOverPiBits[] = {
    0x00000000, 0xa2f9836e, 0x4e441529, 0xfc2757d1, 0xf534ddc0, 0xdb629599, 0x3c439041, 0xfe5163ab, 0xdebbc561,
};

constexpr uint32_t kExponentMask = 0x7f800000u;
constexpr uint32_t kMantissaMask = 0x007fffffu;
constexpr uint32_t kImplicitBit = 0x00800000u;
constexpr int32_t kMantissaBits = 23;
constexpr uint32_t kQuarterPiBits = 0x3f490fdbu;  // pi/4 as a float, just above the true value
// The window for exponent field e starts at bit e - 120 of the table above.
constexpr int32_t kWindowExponentOffset = 120;

constexpr double kHalfPiTimes2ToMinus62 = 1.5707963267948966 / 4611686018427387904.0;
constexpr double k2To32 = 4294967296.0;
constexpr double k2To31 = 2147483648.0;

// Polynomials for |r| <= pi/4: sin with relative error below 2^-37.5, cos with absolute error
// below 2^-34.1; far below half a float ulp, so rounding to float is off by at most one ulp.
constexpr double kS1 = -0x15555554cbac77.0p-55;
constexpr double kS2 = 0x111110896efbb2.0p-59;
constexpr double kS3 = -0x1a00f9e2cae774.0p-65;
constexpr double kS4 = 0x16cd878c3b46a7.0p-71;
constexpr double kC0 = -0x1ffffffd0c5e81.0p-54;
constexpr double kC1 = 0x155553e1053a42.0p-57;
constexpr double kC2 = -0x16c087e80f1e27.0p-62;
constexpr double kC3 = 0x199342e0ee5069.0p-68;

double SinPolynomial(double r) {
    const double z = r * r;
    const double s = z * r;
    return (r + s * (kS1 + z * kS2)) + s * (z * z) * (kS3 + z * kS4);
}

double CosPolynomial(double r) {
    const double z = r * r;
    const double w = z * z;
    return ((1.0 + z * kC0) + w * kC1) + (w * z) * (kC2 + z * kC3);
}

uint32_t TableWord(int32_t bit) {
    const int32_t word = bit >> 5;
    const int32_t shift = bit & 31;
    const uint64_t pair = (static_cast<uint64_t>(kTwoOverPiBits[word]) << 32) | kTwoOverPiBits[word + 1];
    return static_cast<uint32_t>(pair >> (32 - shift));
}

// The exact integer conversion without the x87 instructions a 64-bit conversion compiles to.
double ToDouble(int64_t value) {
    const uint64_t bits = static_cast<uint64_t>(value);
    const int32_t high = static_cast<int32_t>(static_cast<uint32_t>(bits >> 32));
    const int32_t lowBiased = static_cast<int32_t>(static_cast<uint32_t>(bits) ^ 0x80000000u);
    return static_cast<double>(high) * k2To32 + (static_cast<double>(lowBiased) + k2To31);
}

struct Reduced {
    double r;           // in [-pi/4, pi/4]
    uint32_t quadrant;  // the angle is r plus quadrant times pi/2, modulo 2 pi
};

// Payne-Hanek reduction of a finite |x| > pi/4 in integer arithmetic. With x = m 2^(e-150),
// the bits of 2/pi above the window only add multiples of 4 quadrants, so m times the 96-bit
// window, modulo 2^96, is x 2/pi modulo 4 with 94 fraction bits.
Reduced ReduceLarge(uint32_t magnitudeBits) {
    const uint32_t m = (magnitudeBits & kMantissaMask) | kImplicitBit;
    const int32_t start = static_cast<int32_t>(magnitudeBits >> kMantissaBits) - kWindowExponentOffset;
    const uint32_t w0 = TableWord(start);
    const uint32_t w1 = TableWord(start + 32);
    const uint32_t w2 = TableWord(start + 64);

    const uint64_t low = static_cast<uint64_t>(m) * w2;
    const uint64_t middle = static_cast<uint64_t>(m) * w1 + (low >> 32);
    const uint32_t high = m * w0 + static_cast<uint32_t>(middle >> 32);
    // The top 64 of the 96 bits: quadrants in units of 2^-62.
    const uint64_t top = (static_cast<uint64_t>(high) << 32) | static_cast<uint32_t>(middle);
    const uint64_t nearest = (top + (uint64_t{1} << 61)) >> 62;
    const int64_t fraction = static_cast<int64_t>(top - (nearest << 62));
    return {ToDouble(fraction) * kHalfPiTimes2ToMinus62, static_cast<uint32_t>(nearest) & 3u};
}

}  // namespace

SineCosine SinCosOfLargerAngle(float radians) {
    const uint32_t bits = FloatBits(radians);
    const uint32_t magnitude = bits & kFloatMagnitudeMask;
    if ((magnitude & kExponentMask) == kExponentMask) {
        const float nan = radians - radians;
        return {nan, nan};
    }
    if (magnitude < kQuarterPiBits) {
        const double r = static_cast<double>(radians);
        return {static_cast<float>(SinPolynomial(r)), static_cast<float>(CosPolynomial(r))};
    }
    Reduced reduced = ReduceLarge(magnitude);
    if (bits != magnitude) {
        // sin(-x) = -sin(x), cos(-x) = cos(x): the reduction of -x is the negated one of x.
        reduced.r = -reduced.r;
        reduced.quadrant = (4u - reduced.quadrant) & 3u;
    }
    const float s = static_cast<float>(SinPolynomial(reduced.r));
    const float c = static_cast<float>(CosPolynomial(reduced.r));
    switch (reduced.quadrant) {
        case 0: return {s, c};
        case 1: return {c, -s};
        case 2: return {-s, -c};
        default: return {-c, s};
    }
}

}  // namespace platform
