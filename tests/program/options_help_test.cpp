#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/lib/program/command_line.h"

namespace {

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

// Each entry from its option's own text: wrapped under itself within the width, an option of
// the tests' own left out, a wide left column on a line of its own, --help last.
TEST(OptionsHelp, ListsEachDescribedOptionWrappedWithinTheWidth) {
    std::string folder, value;
    bool flag = false;
    const std::vector<Option> options = {
        Described(TextOption("--out", folder), "DIR",
                  "write the stills, the sweep's frames and its contact sheet, read back from the device, and stop"),
        TextOption("--scene", value),
        Described(FlagOption("--force", flag), "", "write over it"),
        Described(TextOption("--write-textures", value), "DIR", "write the textures", "DIR"),
    };
    const std::vector<std::string> lines = LinesOf(OptionsHelp(options));
    const std::vector<std::string> expected = {
        "  --out DIR           write the stills, the sweep's frames and its contact",
        "                      sheet, read back from the device, and stop",
        "  --force             write over it",
        "  DIR, --write-textures DIR",
        "                      write the textures",
        "  --help, -h, /?      this text",
    };
    EXPECT_EQ(lines, expected);
    for (const std::string& line : lines) EXPECT_LE(line.size(), 79u) << line;
}
