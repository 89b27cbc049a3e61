#pragma once

#include <string>

// The folder the running program's file is in, with no separator at its end.
std::string ProgramFolder();
