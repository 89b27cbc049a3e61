#pragma once

#include <string>

// The text files the tools read (element tables, scenes) are UTF-8 or ANSI. What a file holds
// instead, by the byte-order mark it starts with: "the file is UTF-16 text (little-endian)",
// "the file is UTF-32 text (big-endian)"; empty for any other start.
std::string WideTextProblem(const std::string& file);

// `file` without the UTF-8 byte-order mark that Notepad puts at its start, when it has one.
std::string WithoutUtf8Mark(const std::string& file);
