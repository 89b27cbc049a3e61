#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dll_contract.h"
#include "tools/lib/program/exit_status.h"

// The flare's element table as a text file: one element a line, in drawing order, its six
// fields separated by spaces or tabs:
//
//     texture axis-position relative-size red green blue
//
// `#` starts a comment and blank lines are ignored. The build makes the module's built-in
// table from such a file, and the preview and flareview draw any such file live.

// Rows in a table: the entity's layout holds this many.
constexpr int kElementTableRows = LENSFLARE_ELEMENT_TABLE_ROWS;
constexpr int kElementTableColumns = 6;
constexpr int32_t kLastTextureIndex = LENSFLARE_FLARE_TEXTURE_COUNT - 1;
constexpr float kLargestChannel = LENSFLARE_LARGEST_CHANNEL;

struct ElementRow {
    int32_t textureIndex;  // 0 to 3
    float axisPosition;
    float relativeSize;  // 0 or more
    float red;           // 0 to 255 each
    float green;
    float blue;
};

struct ElementTable {
    ElementRow rows[kElementTableRows];
};

// The largest table file read: 1 MiB.
constexpr long kLargestFile = 1 << 20;

// Reads `text` as a table named `fileName`. True when it is one; otherwise false, with each
// fault as "FILE:LINE: what is wrong" in `errors`. A decimal field gives the float32 that the
// C++ literal of the same text gives: the nearest, ties to even.
bool ParseElementTable(const std::string& text, const std::string& fileName, ElementTable& table,
                       std::vector<std::string>& errors);

// The same for a file; a file that cannot be read is one error, "FILE: cannot read it".
bool ReadElementTable(const std::string& path, ElementTable& table, std::vector<std::string>& errors);

// The status a program ends with for the faults ReadElementTable gave: a file that cannot be
// read, or a table with a fault.
int TableFaultsStatus(const std::string& path, const std::vector<std::string>& faults);

// The same for a program's option: each fault goes to standard error as "PROGRAM: FILE:LINE: ...",
// and `status`, when given, says which kind of failure it was.
bool ReadElementTableOrSay(const std::string& path, ElementTable& table, const char* program, int* status = nullptr);
