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

// File endings as Windows compares them, in any case.
TEST(CommandLine, EndingsMatchInAnyCase) {
    struct Case {
        const char* name;
        const char* ending;
        bool matches;
    };
    const Case cases[] = {
        {"lensflare.dll", ".dll", true}, {"LENSFLARE.DLL", ".dll", true}, {"MY.TXT", ".txt", true},
        {"my.Txt", ".txt", true},        {"my.txt.bak", ".txt", false},   {"dll", ".dll", false},
        {"my-dll", ".dll", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HasEnding(c.name, c.ending), c.matches);
    }
}

// A lone "-" is a name, as a file may be called, never an option; "-x" is an option.
TEST(CommandLine, ALoneDashIsAnOperand) {
    bool force = false;
    const std::vector<Option> options = {FlagOption("--force", force)};
    std::string error;
    std::vector<std::string> operands;
    EXPECT_EQ(ReadCommandLine({"-", "--force"}, options, "help", error, operands, 1), CommandLine::kRun) << error;
    EXPECT_EQ(operands, std::vector<std::string>{"-"});
    EXPECT_TRUE(force);
    operands.clear();
    EXPECT_EQ(ReadCommandLine({"-x"}, options, "help", error, operands, 1), CommandLine::kMistake);
    EXPECT_EQ(error, "unknown option -x");
}
