#pragma once

#include <string>

// Makes the folder pictures are written into, and its parents; false, after one line
// "PROGRAM: FOLDER: is a file, not a folder" (or why it cannot be made) on standard error, when
// there is no folder to write into.
bool MakeOutputFolder(const std::string& folder, const char* program);
