#pragma once

#include <string>
#include <vector>

// The check's lines for what the DLL at `path` imports, read from its file: "imports  DLL
// (FUNCTION, ...), ...", then "FAILS    the DLL's imports: why" for each that a host machine
// may lack. `failed` says whether there was one.
std::vector<std::string> ImportLines(const std::string& path, bool& failed);
