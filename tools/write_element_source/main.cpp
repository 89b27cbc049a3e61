// Writes the module's built-in element table as C++ source from a table file, or stops the
// build with each fault of the file as "FILE:LINE: what is wrong", as an editor jumps to it. The
// source is written whole or not at all; the statuses are the other programs'.
//
// usage: write_element_source TABLE OUTPUT
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/lib/elements/element_table.h"
#include "tools/lib/files/atomic_file.h"
#include "tools/lib/files/file_names.h"
#include "tools/lib/files/standard_text.h"
#include "tools/lib/program/exit_status.h"

namespace {

// A float as a hexadecimal literal, which gives its exact bits whatever the compiler.
std::string HexLiteral(float value) {
    char digits[64];
    const auto result = std::to_chars(digits, digits + sizeof digits, std::fabs(value), std::chars_format::hex);
    const std::string sign = std::signbit(value) ? "-" : "";
    return sign + "0x" + std::string(digits, result.ptr) + "f";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        PrintText(stderr, "usage: write_element_source TABLE OUTPUT\n");
        return kStatusUsageOrAccess;
    }
    ElementTable table;
    std::vector<std::string> faults;
    if (!ReadElementTable(argv[1], table, faults)) {
        for (const std::string& fault : faults) PrintText(stderr, "%s\n", fault.c_str());
        return TableFaultsStatus(argv[1], faults);
    }
    std::string source = "// Made by the build from " + std::string(argv[1]) +
                         "; change that file, not this one.\n"
                         "#include \"flare/flare_element.h\"\n\n"
                         "FLARE_ELEMENT_TABLE_SECTION const FlareElement kFlareElements[kFlareElementCount] = {\n"
                         "    // texture, axis position, relative size, red, green, blue, spare\n";
    for (const ElementRow& row : table.rows) {
        source += "    {" + std::to_string(row.textureIndex) + ", " + HexLiteral(row.axisPosition) + ", " +
                  HexLiteral(row.relativeSize) + ", " + HexLiteral(row.red) + ", " + HexLiteral(row.green) + ", " +
                  HexLiteral(row.blue) + ", 0},\n";
    }
    source += "};\n";
    std::string problem;
    if (!WriteWholeFile(argv[2], source.data(), source.size(), problem)) {
        PrintText(stderr, "write_element_source: %s: %s\n", ShownName(argv[2]).c_str(), problem.c_str());
        return kStatusUsageOrAccess;
    }
    return kStatusDone;
}
