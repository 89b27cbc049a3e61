/*
 * Runs a table of paths through ReservedNameProblem and compares the whole answer: the full
 * message for a device name, an empty string for a name that is allowed.
 */
#include "tools/lib/files/reserved_name.h"

#include <gtest/gtest.h>

namespace {

TEST(ReservedName, NamesADeviceWhateverItsCaseEndingAndFolder) {
    // The allowed rows sit just outside the rule: 0 and 10 after COM, a device name inside a
    // longer word, and CON as a folder with an ordinary file in it.
    const struct {
        const char* path;
        const char* device;  // empty: a name a file may have
    } kCases[] = {
        {"CON", "CON"},
        {"NUL.dll", "NUL"},
        {"aux.dll", "AUX"},
        {"out\\Prn.txt", "PRN"},
        {"C:/Users/José/com1.dll", "COM1"},
        {"lpt9", "LPT9"},
        {"nul .dll", "NUL"},
        {"con.tar.gz", "CON"},
        {"nul:stream", "NUL"},
        {"console.dll", ""},
        {"com0.dll", ""},
        {"com10.dll", ""},
        {"my-con.dll", ""},
        {"CON\\flare.dll", ""},
        {"lensflare.dll", ""},
        {"", ""},
    };
    for (const auto& c : kCases) {
        const std::string expected = *c.device == '\0' ? ""
                                                       : std::string("Windows reserves the name ") + c.device +
                                                             " for a device, so no file can have it; give another name";
        EXPECT_EQ(ReservedNameProblem(c.path), expected) << c.path;
    }
}

}  // namespace
