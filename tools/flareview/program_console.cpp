#include "program_console.h"

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

constexpr char kTitle[] = "flareview";

bool Usable(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

ProgramConsole::ProgramConsole() {
    if (Usable(STD_OUTPUT_HANDLE) && Usable(STD_ERROR_HANDLE)) return;
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!Usable(STD_OUTPUT_HANDLE)) std::freopen("CONOUT$", "w", stdout);
        if (!Usable(STD_ERROR_HANDLE)) std::freopen("CONOUT$", "w", stderr);
        return;
    }
    char folder[MAX_PATH];
    char file[MAX_PATH];
    if (GetTempPathA(MAX_PATH, folder) == 0 || GetTempFileNameA(folder, "flv", 0, file) == 0) return;
    if (std::freopen(file, "w", stderr) != nullptr) kept_ = file;
}

ProgramConsole::~ProgramConsole() {
    if (kept_.empty()) return;
    std::fflush(stderr);
    std::ostringstream text;
    text << std::ifstream(kept_).rdbuf();
    std::fclose(stderr);
    DeleteFileA(kept_.c_str());
    if (!text.str().empty()) MessageBoxA(nullptr, text.str().c_str(), kTitle, MB_OK | MB_ICONERROR);
}
