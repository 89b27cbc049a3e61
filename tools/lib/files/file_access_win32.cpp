/*
 * Carries out the file operations with Windows calls on UTF-16 names. File names pass through
 * SystemName first, which makes long paths usable, and failures pass through
 * ProblemOfWindowsError, which words them for the user. Reading hands the system handle over to a
 * C stream, while NewFile keeps the raw handle so that the system's own error is still there to
 * report.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "tools/lib/files/file_access.h"
#include "tools/lib/files/wide_text.h"

namespace {

std::string ProblemOfWindowsError(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND: return "no such file";
        case ERROR_PATH_NOT_FOUND: return "no such folder";
        case ERROR_ACCESS_DENIED: return "permission denied";
        // A share conflict, a locked range and a file mapped into memory have the same remedy for
        // the user, so they share one text.
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE: return "it is in use by another program, which must close it first";
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return kFileExistsProblem;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return "the disk is full";
        case ERROR_WRITE_PROTECT: return "the disk is read-only";
        case ERROR_FILENAME_EXCED_RANGE: return "the name is too long";
        case ERROR_INVALID_NAME: return "is no name Windows takes";
        case ERROR_NOT_READY: return "the drive is not ready";
        default: return "Windows error " + std::to_string(error);
    }
}

// Paths this long need the prefix that lifts Windows' 260-character limit; the prefix needs a
// full path, which Windows then takes as it stands.
constexpr size_t kLongestPlainPath = 240;

// Leaves short or already prefixed names alone and otherwise returns the full path with the
// prefix: 239 characters stay as they are, while 240 under C:\out become \\?\C:\out\... Where the
// full path cannot be had, the plain name is returned and the file call itself reports what is
// wrong.
std::wstring SystemName(const std::string& name) {
    const std::wstring wide = Wide(name);
    if (wide.size() < kLongestPlainPath || wide.compare(0, 4, L"\\\\?\\") == 0) return wide;
    // Asked with no buffer, the call counts the terminating null; asked with one, it does not. A
    // 250-character path gives 251 here and 250 below, so a length not below size means that the
    // path did not fit.
    const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0) return wide;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), size, &full[0], nullptr);
    if (length == 0 || length >= size) return wide;
    full.resize(length);
    // \\server\share\... becomes \\?\UNC\server\share\...
    if (full.compare(0, 2, L"\\\\") == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

}  // namespace

std::FILE* OpenForReading(const std::string& name, std::string& problem) {
    // Sharing for writing lets a file be read while another program still has it open to write.
    const HANDLE handle = CreateFileW(SystemName(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        problem = ProblemOfWindowsError(GetLastError());
        return nullptr;
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    // From here the descriptor owns the handle. Before that a failure needs CloseHandle;
    // afterwards _close releases both, and closing the handle as well would close it twice.
    if (descriptor < 0) {
        CloseHandle(handle);
        problem = "cannot open it";
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, "rb");
    if (file == nullptr) {
        _close(descriptor);
        problem = "cannot open it";
    }
    return file;
}

NewFile::~NewFile() {
    if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool NewFile::Create(const std::string& name, std::string& problem) {
    // CREATE_NEW refuses a name that exists, and that refusal comes back as kFileExistsProblem, on
    // which AtomicFile::Open tries another name.
    const HANDLE handle = CreateFileW(SystemName(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        problem = ProblemOfWindowsError(GetLastError());
        return false;
    }
    handle_ = reinterpret_cast<intptr_t>(handle);
    return true;
}

bool NewFile::Write(const void* data, size_t size, std::string& problem) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // WriteFile takes a 32-bit count, so large data goes in pieces of at most 1 GiB; 2.5 GiB
        // takes at least three calls.
        const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(reinterpret_cast<HANDLE>(handle_), bytes, chunk, &written, nullptr) || written == 0) {
            const DWORD error = GetLastError();
            problem = ProblemOfWindowsError(error == ERROR_SUCCESS ? ERROR_DISK_FULL : error);
            return false;
        }
        bytes += written;
        size -= written;
    }
    return true;
}

bool NewFile::Close(std::string& problem) {
    const HANDLE handle = reinterpret_cast<HANDLE>(handle_);
    handle_ = -1;
    if (CloseHandle(handle)) return true;
    problem = ProblemOfWindowsError(GetLastError());
    return false;
}

bool RenameOver(const std::string& from, const std::string& to, std::string& problem) {
    // Without a flag that allows copying, a move to another volume fails. AtomicFile keeps clear
    // of that by making its temporary file in the target's folder.
    if (MoveFileExW(SystemName(from).c_str(), SystemName(to).c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    DWORD error = GetLastError();
    // A DLL a program has loaded cannot be replaced, which Windows says as no permission: a file
    // that cannot be opened to write for another's sake is in use, not forbidden.
    if (error == ERROR_ACCESS_DENIED) {
        const HANDLE held =
            CreateFileW(SystemName(to).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (held != INVALID_HANDLE_VALUE) {
            // The target could be opened for writing, so it is not in use and the refusal stays
            // "permission denied".
            CloseHandle(held);
        } else if (GetLastError() == ERROR_SHARING_VIOLATION || GetLastError() == ERROR_USER_MAPPED_FILE) {
            error = ERROR_SHARING_VIOLATION;
        }
    }
    problem = ProblemOfWindowsError(error);
    return false;
}

bool RemoveFile(const std::string& name) { return DeleteFileW(SystemName(name).c_str()) != 0; }

unsigned ProcessNumber() { return static_cast<unsigned>(GetCurrentProcessId()); }

std::string LastFileProblem() { return ProblemOfWindowsError(GetLastError()); }
