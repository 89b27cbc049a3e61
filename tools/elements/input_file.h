#pragma once

#include <string>

// Why the tools cannot read `path` as an input file: "no such file", "is a folder", "is not a
// regular file (a FIFO, a device or a socket)", which a read could wait on forever; empty for
// a regular file, or a link to one.
std::string InputFileProblem(const std::string& path);
