#pragma once

#include <string>

// The DLL the baker starts from when it is given none: the lensflare.dll beside the program.
std::string DefaultInput();
