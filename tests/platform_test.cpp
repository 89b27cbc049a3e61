/*
 * Checks two platform helpers against tables of inputs and exact answers: the conversion from
 * float to int32, and the formatter that writes one number into a name buffer of fixed size.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/format.h"
#include "platform/maths.h"

namespace {

TEST(Truncation, TowardZeroAndIntMinOutsideTheRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // INT32_MIN is both the true answer for -2^31 and the one for NaN, the infinities and values
    // out of range. Floats just below 2^31 are 128 apart, so 2147483520 is the largest that still
    // fits.
    const struct {
        float value;
        int32_t expected;
    } cases[] = {
        {3.72f, 3},
        {-0.7f, 0},
        {-1.5f, -1},
        {12.5f, 12},
        {2147483520.0f, 2147483520},
        {-2147483648.0f, INT32_MIN},
        {2147483648.0f, INT32_MIN},
        {3e9f, INT32_MIN},
        {-3e9f, INT32_MIN},
        {1e30f, INT32_MIN},
        {nan, INT32_MIN},
        {inf, INT32_MIN},
        {-inf, INT32_MIN},
        {-0.0f, 0},
        {1e-45f, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::TruncateToInt32(c.value), c.expected) << c.value;
    }
}

TEST(NameFormatting, FormatsTheDigitAsTheSystemFormatterDoes) {
    const struct {
        const char* format;
        int32_t value;
        const char* expected;
    } cases[] = {
        {"lensflare%d.tf", 0, "lensflare0.tf"},
        {"lensflare%d.tf", 3, "lensflare3.tf"},
        {"n%d", -45, "n-45"},
        {"%d", INT32_MIN, "-2147483648"},
        {"100%% %d", 7, "100% 7"},
        {"plain", 1, "plain"},
    };
    for (const auto& c : cases) {
        char buffer[platform::kNameBufferSize];
        const int32_t length = platform::FormatName(buffer, c.format, c.value);
        EXPECT_EQ(std::string(buffer), c.expected);
        // The returned length leaves out the terminating null: 13 for "lensflare3.tf".
        EXPECT_EQ(length, static_cast<int32_t>(std::string(c.expected).size()));
    }
}

}  // namespace
