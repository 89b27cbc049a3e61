/*
 * Holds platform::SinCos to the C library's double results rounded to float, and platform::Sqrt to
 * exact values. The two sweeping trigonometry tests feed a Sweep one angle at a time; it measures
 * the error in representable floats and keeps the largest with its angle, so the run is judged
 * once, at its end. The special values are compared by their bits, since that distance does not
 * tell -0 from +0.
 */
#include "platform/maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

#include "platform/maths.h"

namespace {

// Distance in representable floats; 0 for equal values, also for +0 and -0.
int64_t UlpDistance(float a, float b) {
    auto ordered = [](float v) {
        // Float bits are sign and magnitude, so read as int32 the negative ones run backwards.
        // Subtracting them from -2^31 makes the order continuous through zero: -0.0 (0x80000000)
        // gives 0 and its negative neighbour (0x80000001) gives -1. In 64 bits the difference of
        // two such values cannot overflow.
        const int64_t bits = static_cast<int32_t>(platform::FloatBits(v));
        return bits < 0 ? INT64_C(-2147483648) - bits : bits;
    };
    return std::llabs(ordered(a) - ordered(b));
}

float FromBits(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The reference: the C library's double functions, which reduce exactly, rounded to float.
struct Sweep {
    int64_t checked = 0;
    int64_t worst = 0;
    float worstAngle = 0.0f;

    void Check(float x) {
        const platform::SineCosine got = platform::SinCos(x);
        const float sine = static_cast<float>(std::sin(static_cast<double>(x)));
        const float cosine = static_cast<float>(std::cos(static_cast<double>(x)));
        const int64_t error = std::max(UlpDistance(got.sine, sine), UlpDistance(got.cosine, cosine));
        if (error > worst) {
            worst = error;
            worstAngle = x;
        }
        ++checked;
    }
};

TEST(Trigonometry, WithinOneUlpUpTo2To20IncludingNearMultiplesOfHalfPi) {
    Sweep sweep;
    // Every multiple of pi/2 up to 2^20, three floats either side, alternating sign.
    constexpr double kHalfPi = 1.5707963267948966;
    // 667,545 multiples with 7 steps each, less the 3 skipped at zero, make 4,672,812 checks; the
    // 5,500,000 random ones below bring the sum past the required 10,000,000.
    for (int32_t k = 0; k * kHalfPi <= 1048576.0; ++k) {
        const float nearest = static_cast<float>(k * kHalfPi);
        const uint32_t bits = platform::FloatBits(nearest) | (k % 2 == 1 ? 0x80000000u : 0u);
        for (int32_t step = -3; step <= 3; ++step) {
            // The step is added to the bits, modulo 2^32, so -1 gives the neighbour of smaller
            // magnitude under either sign. From zero it would wrap to 0xffffffff, a NaN, so k = 0
            // takes steps 0 to 3.
            if (nearest != 0.0f || step >= 0) sweep.Check(FromBits(bits + static_cast<uint32_t>(step)));
        }
    }
    // Any float of magnitude up to 2^20, small ones included.
    std::mt19937 random(20261223);
    // Positive floats sort like their bits, so a uniform draw of bits favours no float: small
    // exponents get as much weight as large ones.
    std::uniform_int_distribution<uint32_t> magnitudes(0, platform::FloatBits(1048576.0f));
    for (int i = 0; i < 5'500'000; ++i) {
        sweep.Check(FromBits(magnitudes(random) | (random() & 0x80000000u)));
    }
    EXPECT_GE(sweep.checked, 10'000'000);
    EXPECT_LE(sweep.worst, 1) << "at " << sweep.worstAngle;
}

TEST(Trigonometry, ReducesEveryFiniteFloatCorrectly) {
    Sweep sweep;
    std::mt19937 random(7);
    for (int i = 0; i < 500'000; ++i) {
        // The remainder stays below 0x7f800000, the bits of infinity, so neither infinity nor NaN
        // comes up.
        const float x = FromBits(random() % 0x7f800000u | (random() & 0x80000000u));
        const platform::SineCosine got = platform::SinCos(x);
        ASSERT_TRUE(got.sine >= -1.0f && got.sine <= 1.0f) << x;
        ASSERT_TRUE(got.cosine >= -1.0f && got.cosine <= 1.0f) << x;
        sweep.Check(x);
    }
    // The angles that a host thread at 24-bit x87 precision got wrong, or crashed on.
    for (float x : {12345.67f, 1099511627776.0f, FromBits(0x54629774u), std::numeric_limits<float>::max(),
                    -std::numeric_limits<float>::max(), 1e30f, 3e37f}) {
        sweep.Check(x);
    }
    EXPECT_LE(sweep.worst, 1) << "at " << sweep.worstAngle;
}

TEST(Trigonometry, SpecialValues) {
    const float inf = std::numeric_limits<float>::infinity();
    for (float x : {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(), inf, -inf}) {
        const platform::SineCosine got = platform::SinCos(x);
        EXPECT_TRUE(std::isnan(got.sine)) << x;
        EXPECT_TRUE(std::isnan(got.cosine)) << x;
    }
    const struct {
        float x, sine, cosine;
    } cases[] = {
        {0.0f, 0.0f, 1.0f},
        {-0.0f, -0.0f, 1.0f},
        {std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::denorm_min(), 1.0f},
        {1e-20f, 1e-20f, 1.0f},
    };
    for (const auto& c : cases) {
        const platform::SineCosine got = platform::SinCos(c.x);
        EXPECT_EQ(platform::FloatBits(got.sine), platform::FloatBits(c.sine)) << c.x;
        EXPECT_EQ(platform::FloatBits(got.cosine), platform::FloatBits(c.cosine)) << c.x;
    }
}

TEST(SquareRoot, CorrectlyRoundedAndDefinedEverywhere) {
    EXPECT_EQ(platform::Sqrt(2.0), std::sqrt(2.0));
    EXPECT_EQ(platform::Sqrt(1e300), 1e150);
    EXPECT_EQ(platform::Sqrt(0.0), 0.0);
    EXPECT_TRUE(std::isnan(platform::Sqrt(-1.0)));
    EXPECT_EQ(platform::Sqrt(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
}

}  // namespace
