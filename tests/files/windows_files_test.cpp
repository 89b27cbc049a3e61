// The file and text calls of the Windows programs, under Wine: names in UTF-8 become UTF-16
// whatever the ANSI code page (this program has no UTF-8 manifest, so it is Windows-1252 here,
// as on Windows 7 and 8.1), and a long path already given with \\?\ is taken as it stands.
// usage: windows_files_test
#include <windows.h>

#include <cstdio>
#include <string>

#include "tools/lib/files/atomic_file.h"
#include "tools/lib/files/file_access.h"
#include "tools/lib/files/wide_text.h"

namespace {

int checks = 0;
int failures = 0;

void Check(bool ok, const char* what) {
    ++checks;
    if (ok) return;
    ++failures;
    std::printf("FAILS    %s\n", what);
}

const char kNames[] = "Jos\xc3\xa9 \xd0\x81\xd0\xb6\xd0\xb8\xd0\xba \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80";
const wchar_t kWideNames[] = L"Jos\u00e9 \u0401\u0436\u0438\u043a \u65e5\u672c \xd83d\xde00";

void WideText() {
    Check(GetACP() != CP_UTF8, "the ANSI code page is not UTF-8, as on Windows 7");
    Check(Wide(kNames) == kWideNames, "UTF-8 names become their UTF-16, not the ANSI code page's");
    Check(Utf8(std::wstring(kWideNames)) == kNames, "UTF-16 names come back as their UTF-8");
}

// A folder deeper than Windows' 260-character limit, made through the prefix that lifts it.
std::string DeepFolder() {
    wchar_t temporary[MAX_PATH];
    const DWORD length = GetTempPathW(MAX_PATH, temporary);
    std::wstring folder =
        L"\\\\?\\" + std::wstring(temporary, length) + L"lensflare-long-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    for (int i = 0; i < 6; ++i) {
        folder += L"\\" + std::wstring(50, static_cast<wchar_t>(L'a' + i));
        CreateDirectoryW(folder.c_str(), nullptr);
    }
    return Utf8(folder);
}

void LongPaths() {
    const std::string prefixed = DeepFolder() + "\\" + kNames + ".txt";
    std::string problem;
    Check(WriteWholeFile(prefixed, "flare", 5, problem), "a file is written through a \\\\?\\ path");
    std::FILE* file = OpenForReading(prefixed, problem);
    Check(file != nullptr, "a file is read through a \\\\?\\ path, not prefixed again");
    if (file != nullptr) {
        char read[8] = {};
        Check(std::fread(read, 1, sizeof read, file) == 5 && std::string(read) == "flare", "it holds what was written");
        std::fclose(file);
    }
    const std::string plain = prefixed.substr(4);
    file = OpenForReading(plain, problem);
    Check(file != nullptr, "the same long path without the prefix is read too");
    if (file != nullptr) std::fclose(file);
    // Nothing is left behind: the file, then each folder from the deepest up.
    std::wstring gone = Wide(prefixed);
    DeleteFileW(gone.c_str());
    for (int i = 0; i < 7; ++i) {
        gone.resize(gone.find_last_of(L'\\'));
        RemoveDirectoryW(gone.c_str());
    }
}

}  // namespace

int main() {
    WideText();
    LongPaths();
    if (failures != 0) {
        std::printf("windows files: %d of %d checks failed\n", failures, checks);
        return 1;
    }
    std::printf("windows files: all %d checks passed\n", checks);
    return 0;
}
