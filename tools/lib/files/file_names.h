#pragma once

#include <filesystem>
#include <string>

// The programs keep every file name as UTF-8 text, as Windows gives it to them in UTF-16 and as
// Linux keeps it in bytes; these turn it into the path the file system takes, and back.
inline std::filesystem::path PathOf(const std::string& name) { return std::filesystem::u8path(name); }
inline std::string NameOf(const std::filesystem::path& path) { return path.u8string(); }

// A name as the system's own programs print it: on Windows with backslashes only.
inline std::string ShownName(const std::string& name) { return NameOf(PathOf(name).make_preferred()); }

// The file `name` in `folder`, joined with the system's separator.
inline std::string InFolder(const std::string& folder, const std::string& name) {
    return NameOf((PathOf(folder) / PathOf(name)).make_preferred());
}
