#include "tools/lib/dll_file/host_machine_imports.h"

#include <cstring>

namespace {

std::string Lower(const std::string& text) {
    std::string lower = text;
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower;
}

bool StartsWith(const std::string& text, const char* start) { return text.compare(0, std::strlen(start), start) == 0; }

// The C and C++ runtimes a compiler's programs need and Windows does not ship: Visual C++'s own
// and its Universal C Runtime (in Windows 10 on, an update before), and MinGW's.
constexpr const char* kRuntimePrefixes[] = {"msvcr1",          "msvcr7",    "msvcr8",   "msvcr9",
                                            "msvcp",           "vcruntime", "concrt",   "ucrtbase",
                                            "api-ms-win-crt-", "libstdc++", "libgcc_s", "libwinpthread"};

// DLLs that came after Windows 7.
constexpr const char* kLaterDlls[] = {"shcore.dll", "combase.dll", "dcomp.dll", "d3d12.dll", "windows.storage.dll"};

struct LaterFunction {
    const char* dll;
    const char* function;
};
// Functions of DLLs that Windows 7 has which came with Windows 8 or later.
constexpr LaterFunction kLaterFunctions[] = {
    {"kernel32.dll", "GetSystemTimePreciseAsFileTime"},
    {"kernel32.dll", "CreateFile2"},
    {"kernel32.dll", "CopyFile2"},
    {"kernel32.dll", "GetCurrentThreadStackLimits"},
    {"kernel32.dll", "SetThreadDescription"},
    {"kernel32.dll", "GetThreadDescription"},
    {"kernel32.dll", "GetOverlappedResultEx"},
    {"kernel32.dll", "PrefetchVirtualMemory"},
    {"kernel32.dll", "SetProcessMitigationPolicy"},
    {"kernel32.dll", "GetProcessMitigationPolicy"},
    {"kernel32.dll", "CreateFileMappingFromApp"},
    {"kernel32.dll", "MapViewOfFileFromApp"},
    {"kernel32.dll", "GetCurrentPackageId"},
    {"kernel32.dll", "GetPackageFamilyName"},
    {"kernel32.dll", "GetFirmwareType"},
    {"kernelbase.dll", "WaitOnAddress"},
    {"kernelbase.dll", "WakeByAddressSingle"},
    {"kernelbase.dll", "WakeByAddressAll"},
    {"user32.dll", "GetDpiForWindow"},
    {"user32.dll", "GetDpiForSystem"},
    {"user32.dll", "SetProcessDpiAwarenessContext"},
    {"user32.dll", "SetThreadDpiAwarenessContext"},
    {"user32.dll", "AdjustWindowRectExForDpi"},
    {"user32.dll", "GetSystemMetricsForDpi"},
    {"user32.dll", "EnableNonClientDpiScaling"},
    {"user32.dll", "GetPointerInfo"},
    {"user32.dll", "EnableMouseInPointer"},
};

}  // namespace

std::string MissingOnHostMachines(const std::string& dll, const std::string& function) {
    const std::string name = Lower(dll);
    for (const char* runtime : kRuntimePrefixes) {
        if (StartsWith(name, runtime)) return dll + " is a C runtime that Windows does not ship";
    }
    for (const char* later : kLaterDlls) {
        if (name == later) return dll + " is not in " + kOldestHostWindows;
    }
    // Windows 7 maps only some API sets, and only through an update.
    if (StartsWith(name, "api-ms-win-") || StartsWith(name, "ext-ms-win-")) {
        return dll + " is an API set that " + kOldestHostWindows + " may not map";
    }
    for (const LaterFunction& later : kLaterFunctions) {
        if (name == later.dll && function == later.function) {
            return dll + "'s " + function + " is not in " + kOldestHostWindows;
        }
    }
    return "";
}
