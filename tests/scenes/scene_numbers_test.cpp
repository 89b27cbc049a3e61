#include <gtest/gtest.h>

#include <cstring>

#include "tools/lib/scene_player/numbers.h"

// A 0x pattern is one to eight hex digits: a ninth digit, even a leading zero, is no number,
// as "0x" alone is not.
TEST(SceneNumbers, HexPatternsHoldAtMostEightDigits) {
    struct Case {
        const char* text;
        bool read;
        uint32_t bits;
    };
    const Case cases[] = {
        {"0x7fc00000", true, 0x7fc00000u},
        {"0XFFFFFFFF", true, 0xffffffffu},
        {"0x1", true, 1u},
        {"0x07fc00000", false, 0},
        {"0x000000001", false, 0},
        {"0x123456789", false, 0},
        {"0x", false, 0},
        {"0x-1", false, 0},
        {"0x1g", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int32_t integer = 0;
        float number = 0.0f;
        EXPECT_EQ(ParseInt(c.text, integer), c.read);
        EXPECT_EQ(ParseFloat(c.text, number), c.read);
        if (c.read) {
            uint32_t bits;
            std::memcpy(&bits, &number, sizeof bits);
            EXPECT_EQ(static_cast<uint32_t>(integer), c.bits);
            EXPECT_EQ(bits, c.bits);
        }
    }
}
