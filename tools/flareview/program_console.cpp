/*
 * Finds a place for a windowed program's output: usable streams are left alone, otherwise the
 * parent's console is tried, and failing that standard error goes to a temporary file. Show reads
 * that file back into a message box. It runs from the destructor or from End, which reaches the
 * object through `current`.
 */
#include "tools/flareview/program_console.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "tools/files/wide_text.h"

namespace {

constexpr wchar_t kTitle[] = L"flareview";
// The program's one console, for End.
ProgramConsole* current = nullptr;

bool Usable(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

ProgramConsole::ProgramConsole() {
    current = this;
    if (Usable(STD_OUTPUT_HANDLE) && Usable(STD_ERROR_HANDLE)) return;
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!Usable(STD_OUTPUT_HANDLE)) std::freopen("CONOUT$", "w", stdout);
        if (!Usable(STD_ERROR_HANDLE)) std::freopen("CONOUT$", "w", stderr);
        return;
    }
    wchar_t folder[MAX_PATH];
    wchar_t file[MAX_PATH];
    if (GetTempPathW(MAX_PATH, folder) == 0 || GetTempFileNameW(folder, L"flv", 0, file) == 0) return;
    if (_wfreopen(file, L"w", stderr) != nullptr) kept_ = file;
}

ProgramConsole::~ProgramConsole() {
    Show();
    current = nullptr;
}

void ProgramConsole::End(int status) {
    // TerminateProcess runs no destructors and flushes no C streams, so both are flushed by hand
    // first.
    std::fflush(stdout);
    std::fflush(stderr);
    if (current != nullptr) current->Show();
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
}

void ProgramConsole::Show() {
    if (kept_.empty()) return;
    std::fflush(stderr);
    // Closing the stream releases the file, so that it can be read whole and then deleted.
    std::fclose(stderr);
    std::string text;
    if (std::FILE* file = _wfopen(kept_.c_str(), L"rb")) {
        char buffer[4096];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
        std::fclose(file);
    }
    DeleteFileW(kept_.c_str());
    // An empty name makes a second Show return at once.
    kept_.clear();
    if (!text.empty()) MessageBoxW(nullptr, Wide(text).c_str(), kTitle, MB_OK | MB_ICONERROR);
}
