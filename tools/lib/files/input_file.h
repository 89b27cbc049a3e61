#pragma once

#include <cstddef>
#include <string>

// Why the tools cannot read `name` as an input file: "no such file", "is a folder", "is not a
// regular file (a FIFO, a device or a socket)", which a read could wait on forever; empty for
// a regular file, or a link to one.
std::string InputFileProblem(const std::string& name);

// The whole of the input file `name`, or its first `largest + 1` bytes when it is larger, for
// the caller to refuse. False, with why in `problem`, when it cannot be read.
bool ReadWholeFile(const std::string& name, std::string& bytes, size_t largest, std::string& problem);
