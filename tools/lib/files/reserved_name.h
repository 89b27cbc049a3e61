#pragma once

#include <string>

// Why Windows cannot make a file or folder of this name: the last part of `path`, before its
// first dot, is a device's ("CON", "nul.dll", "Aux.txt", "COM1"), which Windows opens
// instead. Empty for any other name. The same on every system, so that what a program refuses
// does not depend on where it was built.
std::string ReservedNameProblem(const std::string& path);
