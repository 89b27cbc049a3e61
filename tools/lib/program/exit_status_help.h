#pragma once

#include <string>

// The table of the exit statuses that ends every program's help, as README.md and README.txt
// give it too.
extern const char kExitStatusHelp[];

// A program's help, `text`, with the table of exit statuses after it.
inline std::string WithExitStatuses(const char* text) { return std::string(text) + kExitStatusHelp; }
