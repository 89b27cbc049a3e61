/*
 * Answers questions about a DLL on disk without loading it: its full path, why it would not do as
 * the flare module, and the version in its resources. Names are widened for the Windows calls and
 * results come back as narrow text. Failure is told by value, as an empty path or version, or as a
 * problem text that is not empty.
 */
#include "tools/lib/windows/module_file.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "tools/lib/dll_file/flare_section.h"
#include "tools/lib/dll_file/pe_image.h"
#include "tools/lib/files/wide_text.h"

std::string FullPath(const char* name) {
    const std::wstring wide = Wide(name);
    // Without a buffer the call answers the size needed, terminating null included; the second
    // call answers the length without the null. A length that reaches `size` therefore means the
    // path no longer fitted, as when the current folder changed in between.
    const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0) return "";
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), size, &full[0], nullptr);
    if (length == 0 || length >= size) return "";
    return Utf8(full.data(), length);
}

std::string ModuleFileProblem(const std::string& path, bool& unreadable) {
    // The two returns before ReadPeFile leave this true; ReadPeFile then gets the flag to set for
    // itself.
    unreadable = true;
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return "no such file";
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return "is a folder, not a DLL";
    std::vector<uint8_t> bytes;
    PeImage image;
    std::string problem;
    if (!ReadPeFile(path, bytes, image, problem, &unreadable)) return problem;
    problem = DllKindProblem(image);
    if (!problem.empty()) return problem;
    // No factory the loader can find without reading past the image, rows the module cannot
    // draw, or a table section over other parts of the file: named before any code of the DLL
    // or the loader's reading of its exports runs, and never drawn.
    LensFlareFile file;
    // Only `problem` and the file's tableProblem decide the answer; what lands in `noTable` is not
    // reported here.
    std::string noTable;
    if (!ReadLensFlareFile(path, file, problem, noTable)) return problem;
    return file.tableProblem;
}

std::string FileVersion(const std::string& path) {
    DWORD handle = 0;
    const std::wstring wide = Wide(path);
    const DWORD size = GetFileVersionInfoSizeW(wide.c_str(), &handle);
    if (size == 0) return "";
    std::vector<char> info(size);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // `fixed` points into `info`, so the buffer has to live until the numbers are printed. The
    // length is checked before `fixed` is read, as a resource may lack the fixed block.
    if (!GetFileVersionInfoW(wide.c_str(), 0, size, info.data()) ||
        !VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || length < sizeof *fixed) {
        return "";
    }
    char text[48];
    std::snprintf(text, sizeof text, "%lu.%lu.%lu.%lu", static_cast<unsigned long>(HIWORD(fixed->dwFileVersionMS)),
                  static_cast<unsigned long>(LOWORD(fixed->dwFileVersionMS)),
                  static_cast<unsigned long>(HIWORD(fixed->dwFileVersionLS)),
                  static_cast<unsigned long>(LOWORD(fixed->dwFileVersionLS)));
    return text;
}
