/*
 * Reads the state of the process and the calling thread through the Windows API into named values
 * that can be compared later. Some of it is read by changing it and putting it back: TLS slots,
 * the COM apartment, the thread's affinity and the exception filter. ReadHeldState therefore has
 * to run on the thread whose state is wanted. HostFolders picks the folders whose file names are
 * read along with the rest.
 */
#include <windows.h>
// objbase.h takes the types windows.h declares.
#include <objbase.h>

#include <algorithm>
#include <cstdio>

#include "tools/hostsim/child_process.h"
#include "tools/hostsim/held_state.h"
#include "tools/lib/files/wide_text.h"

namespace {

std::string Hex(uint64_t value) {
    // Room for "0x", 16 digits and the ending null, with some to spare.
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

std::string CurrentDirectory() {
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    if (size == 0) return "(none)";
    std::wstring folder(size, L'\0');
    // The first call's size counts the ending null, this length does not. A length that reaches
    // the size means the directory changed to a longer one between the calls.
    const DWORD length = GetCurrentDirectoryW(size, &folder[0]);
    return length == 0 || length >= size ? "(none)" : Utf8(folder.data(), length);
}

void ReadEnvironment(std::vector<HeldValue>& held) {
    wchar_t* block = GetEnvironmentStringsW();
    if (block == nullptr) return;
    // The block is a run of null-ended strings closed by an empty one.
    for (const wchar_t* at = block; *at != L'\0'; at += wcslen(at) + 1) {
        const std::string entry = Utf8(at, wcslen(at));
        // Names that start with '=' are the shell's per-drive folders, kept by cmd, not a host.
        const size_t equals = entry.find('=', 1);
        if (entry[0] == '=' || equals == std::string::npos) continue;
        held.push_back({"the environment variable " + entry.substr(0, equals), entry.substr(equals + 1), false});
    }
    FreeEnvironmentStringsW(block);
}

// How many more TLS slots the process could take: each taken, counted and given back.
int FreeTlsSlots() {
    std::vector<DWORD> taken;
    // The slots are kept until none is left; freeing each at once could hand out the same one
    // forever.
    for (DWORD slot = TlsAlloc(); slot != TLS_OUT_OF_INDEXES; slot = TlsAlloc()) taken.push_back(slot);
    for (DWORD slot : taken) TlsFree(slot);
    return static_cast<int>(taken.size());
}

// The thread's COM apartment, found by asking for a single-threaded one and giving it back.
std::string ComApartment() {
    const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (result == RPC_E_CHANGED_MODE) return "multithreaded";
    // Both S_OK and S_FALSE add to the thread's COM count and need this call to undo it; a failure
    // does not. S_OK means that COM was not yet set up here.
    if (SUCCEEDED(result)) CoUninitialize();
    return result == S_OK ? "none" : result == S_FALSE ? "single-threaded" : "unknown (" + Hex(result) + ")";
}

// The thread's affinity, read by setting another and putting it back at once.
std::string ThreadAffinity() {
    // The call returns the former mask, or 0 when it fails, in which case nothing was changed.
    const DWORD_PTR old = SetThreadAffinityMask(GetCurrentThread(), 1);
    if (old == 0) return "unknown";
    SetThreadAffinityMask(GetCurrentThread(), old);
    return Hex(old);
}

std::string ExceptionFilter() {
    // Setting a filter returns the one before it, so it is cleared for a moment and then restored.
    const LPTOP_LEVEL_EXCEPTION_FILTER filter = SetUnhandledExceptionFilter(nullptr);
    SetUnhandledExceptionFilter(filter);
    return Hex(reinterpret_cast<uintptr_t>(reinterpret_cast<void*>(filter)));
}

std::string FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(Wide(folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            names.push_back(Utf8(found.cFileName, wcslen(found.cFileName)));
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    // The names are joined into one string that is compared whole, so their order must not depend
    // on the file system.
    std::sort(names.begin(), names.end());
    std::string files;
    for (const std::string& name : names) files += (files.empty() ? "" : "\n") + name;
    return files;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    // A bare file name such as "a.dll" gives ".", the current folder.
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace

std::vector<std::string> HostFolders(const std::string& dllPath) {
    wchar_t program[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::vector<std::string> folders;
    // A length of MAX_PATH means that the path was cut short, and then the program's folder is
    // left out.
    if (length > 0 && length < MAX_PATH) folders.push_back(FolderOf(Utf8(program, length)));
    folders.push_back(CurrentDirectory());
    folders.push_back(FolderOf(dllPath));
    return folders;
}

// Give the same folders to each reading that will be compared: the DLL may change the current
// directory, and a folder new to the later reading would have all its files told as made.
std::vector<HeldValue> ReadHeldState(const std::vector<std::string>& folders) {
    std::vector<HeldValue> held;
    held.push_back({"the current directory", CurrentDirectory(), false});
    ReadEnvironment(held);
    held.push_back({"the process's priority class", Hex(GetPriorityClass(GetCurrentProcess())), false});
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) {
        held.push_back({"the process's affinity", Hex(process), false});
    }
    held.push_back({"the thread's priority", std::to_string(GetThreadPriority(GetCurrentThread())), false});
    held.push_back({"the thread's affinity", ThreadAffinity(), false});
    held.push_back({"the thread's COM apartment", ComApartment(), false});
    // The last `true` marks a value that may differ while the DLL is loaded, here and for the
    // mapped memory.
    held.push_back({"the free TLS slots", std::to_string(FreeTlsSlots()), false, true});
    held.push_back({"the mapped memory", std::to_string(MappedMemory() >> 10) + " KiB", false, true});
    held.push_back({"the unhandled-exception filter", ExceptionFilter(), false});
    for (const std::string& folder : folders) {
        // The host's folders can coincide, and one spelled the same is read only once.
        if (std::none_of(held.begin(), held.end(), [&](const HeldValue& value) { return value.what == folder; })) {
            held.push_back({folder, FilesIn(folder), true});
        }
    }
    return held;
}
