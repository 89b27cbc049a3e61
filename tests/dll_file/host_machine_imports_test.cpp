/*
 * Runs pairs of a DLL and a function through MissingOnHostMachines and compares the answer with
 * the exact sentence expected, or with empty text where the import is no problem.
 */
#include "tools/lib/dll_file/host_machine_imports.h"

#include <gtest/gtest.h>

namespace {

TEST(HostMachineImports, NamesWhatAWindows7MachineMayLack) {
    // Near neighbours mark the limits: msvcrt.dll passes although it is a C runtime, and
    // GetSystemTimeAsFileTime passes while GetSystemTimePreciseAsFileTime does not. Some rows fail
    // for the DLL whatever the function, others for one function of a DLL that is itself present.
    const struct {
        const char* dll;
        const char* function;
        const char* missing;
    } kCases[] = {
        {"KERNEL32.dll", "HeapAlloc", ""},
        {"user32.dll", "wsprintfA", ""},
        {"msvcrt.dll", "strlen", ""},
        {"d3d9.dll", "Direct3DCreate9", ""},
        {"MSVCR120.dll", "_errno", "MSVCR120.dll is a C runtime that Windows does not ship"},
        {"VCRUNTIME140.dll", "memset", "VCRUNTIME140.dll is a C runtime that Windows does not ship"},
        {"api-ms-win-crt-runtime-l1-1-0.dll", "_initterm",
         "api-ms-win-crt-runtime-l1-1-0.dll is a C runtime that Windows does not ship"},
        {"libstdc++-6.dll", "_ZdlPv", "libstdc++-6.dll is a C runtime that Windows does not ship"},
        {"api-ms-win-core-synch-l1-2-0.dll", "WaitOnAddress",
         "api-ms-win-core-synch-l1-2-0.dll is an API set that Windows 7 may not map"},
        {"SHCORE.dll", "GetDpiForMonitor", "SHCORE.dll is not in Windows 7"},
        {"kernel32.dll", "GetSystemTimePreciseAsFileTime",
         "kernel32.dll's GetSystemTimePreciseAsFileTime is not in Windows 7"},
        {"USER32.dll", "GetDpiForWindow", "USER32.dll's GetDpiForWindow is not in Windows 7"},
        {"kernel32.dll", "GetSystemTimeAsFileTime", ""},
    };
    for (const auto& c : kCases) {
        // The sentence spells the DLL as the caller did, capitals included.
        EXPECT_EQ(MissingOnHostMachines(c.dll, c.function), c.missing) << c.dll << " " << c.function;
    }
}

}  // namespace
