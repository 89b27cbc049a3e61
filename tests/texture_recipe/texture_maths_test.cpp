/*
 * Compares the texture code's own exponential, sine and angle with the long double functions of
 * the standard library, over dense samples of the ranges tested. Misses are counted and checked
 * once per function, so a bad change gives one failure and not millions. Limits, infinities and
 * NaN are pinned separately.
 */
#include "tools/lib/texture_recipe/texture_maths.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Whether `value` is the float nearest `exact`, or the other float beside it when `exact`
// lies so near the midpoint that no double-based sum can tell them apart.
bool RoundedWell(float value, long double exact) {
    const float nearest = static_cast<float>(exact);
    if (value == nearest) return true;
    const long double gap = std::fabs(static_cast<long double>(value) - static_cast<long double>(nearest));
    const long double midpoint = (static_cast<long double>(value) + static_cast<long double>(nearest)) / 2;
    // Only a direct neighbour of `nearest` can pass: with a float further off, the midpoint lies
    // well away from `exact`. A NaN fails, as its comparisons are false.
    return std::fabs(exact - midpoint) <= gap * 1e-9L;
}

// Two million floats spread over a range, and the thousand on each side of every whole number.
template <typename Check>
void EachFloat(float from, float to, Check check) {
    constexpr int kSteps = 2000000;
    for (int i = 0; i < kSteps; ++i) check(from + (to - from) * static_cast<float>(i) / kSteps);
    for (float whole = std::ceil(from); whole < to; ++whole) {
        float up = whole, down = whole;
        // nextafter stops at its target, so the walk never leaves the range; at `from` itself the
        // downward walk just repeats that value.
        for (int i = 0; i < 1000; ++i, up = std::nextafter(up, to), down = std::nextafter(down, from)) {
            check(up);
            check(down);
        }
    }
}

TEST(TextureMaths, ExpRoundsTheExactValue) {
    int wrong = 0;
    // Reaches below about -103.97, where the result is under half the smallest float and rounds to
    // 0, so the denormal results are covered too.
    EachFloat(-104.0f, 4.0f,
              [&](float x) { wrong += !RoundedWell(texture_maths::Exp(x), std::exp(static_cast<long double>(x))); });
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(texture_maths::Exp(-200.0f), 0.0f);
    EXPECT_EQ(texture_maths::Exp(0.0f), 1.0f);
    EXPECT_EQ(texture_maths::Exp(100.0f), HUGE_VALF);
    EXPECT_EQ(texture_maths::Exp(HUGE_VALF), HUGE_VALF);
    EXPECT_TRUE(std::isnan(texture_maths::Exp(NAN)));
}

TEST(TextureMaths, SineRoundsTheExactValue) {
    int wrong = 0;
    EachFloat(-9.0f, 9.0f,
              [&](float x) { wrong += !RoundedWell(texture_maths::Sine(x), std::sin(static_cast<long double>(x))); });
    EXPECT_EQ(wrong, 0);
    // An infinite or huge angle must give NaN, not some value between -1 and 1.
    EXPECT_TRUE(std::isnan(texture_maths::Sine(HUGE_VALF)));
    EXPECT_TRUE(std::isnan(texture_maths::Sine(1.0e30f)));
}

TEST(TextureMaths, AngleRoundsTheExactValue) {
    int wrong = 0;
    for (int i = 0; i < 1000; ++i) {
        for (int j = 0; j < 1000; ++j) {
            // The grid runs from -1 to 1 but steps over 0, from about -0.001 to 0.001, so the
            // origin and the negative x axis are checked on their own below.
            const float y = static_cast<float>(i) / 499.5f - 1.0f, x = static_cast<float>(j) / 499.5f - 1.0f;
            wrong += !RoundedWell(texture_maths::Angle(y, x),
                                  std::atan2(static_cast<long double>(y), static_cast<long double>(x)));
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(texture_maths::Angle(0.0f, 0.0f), 0.0f);
    EXPECT_EQ(texture_maths::Angle(0.0f, -1.0f), texture_maths::kPi);
}

}  // namespace
