#pragma once

#include <string>

// The oldest Windows a host machine may run: the one the kit's README.txt names.
constexpr const char kOldestHostWindows[] = "Windows 7";

// Why a host machine may lack what an image imports, `function` from `dll`: "MSVCR120.dll is a
// C runtime that Windows does not ship", "KERNEL32.dll's GetSystemTimePreciseAsFileTime is not
// in Windows 7"; empty when every Windows from 7 on has it, as far as these lists know. They
// name the runtimes and the later functions a build most often pulls in, not every one.
std::string MissingOnHostMachines(const std::string& dll, const std::string& function);
