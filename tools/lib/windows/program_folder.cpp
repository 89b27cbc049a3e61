/*
 * Finds the running program's folder by cutting the last separator and the file name off its full
 * path.
 */
#include "tools/lib/windows/program_folder.h"

#include <windows.h>

#include "tools/lib/files/wide_text.h"

std::string ProgramFolder() {
    wchar_t path[kLongestWindowsPath];
    const DWORD length = GetModuleFileNameW(nullptr, path, kLongestWindowsPath);
    // A length equal to the buffer's size means the path was cut short, so the current folder
    // stands in.
    if (length == 0 || length >= kLongestWindowsPath) {
        return ".";
    }
    const std::string folder = Utf8(path, length);
    const size_t separator = folder.find_last_of("\\/");
    return separator == std::string::npos ? "." : folder.substr(0, separator);
}
