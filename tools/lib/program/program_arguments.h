#pragma once

#include <string>
#include <vector>

// The program's arguments after its name, each as UTF-8 text: on Windows from the UTF-16
// command line, whatever the code page; elsewhere the bytes as they are.
std::vector<std::string> ProgramArguments(int argc, char** argv);
