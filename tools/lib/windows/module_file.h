#pragma once

#include <string>

// The full path of `name` against the current folder; empty when Windows cannot make one.
std::string FullPath(const char* name);

// What the file at `path` is, read from its headers before Windows is asked to load it: empty
// for a 32-bit Windows DLL, otherwise what it is instead ("no such file", "is a folder, not a
// DLL", "is a 64-bit DLL; ...", "its .flare section's row 3: texture 4 is not 0 to 3");
// `unreadable` says whether the file could not be read at all.
std::string ModuleFileProblem(const std::string& path, bool& unreadable);

// The version in the file's version resource, as "1.1.1.0"; empty when it has none.
std::string FileVersion(const std::string& path);
