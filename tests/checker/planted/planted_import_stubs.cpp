/*
 * Gives a set of Windows functions, and one of the C runtime, bodies that ignore their arguments
 * and return zero or null. What counts is each function's name, calling convention and parameter
 * sizes, since those make up the symbol. The header is not included here, because its dllimport
 * declarations conflict with definitions of the same functions.
 */
#include <stddef.h>

// The functions planted_imports.h names, defined empty for the linker to write import
// libraries from, as platform/win32/import_stubs.cpp does for the module's own.
extern "C" {

// On 32-bit x86, __stdcall adds the bytes of the arguments to the symbol, here _TlsAlloc@0, so a
// parameter added or dropped changes the name that callers link to.
unsigned long __stdcall TlsAlloc() { return 0; }
void* __stdcall CreateFileMappingW(void*, void*, unsigned long, unsigned long, unsigned long, const wchar_t*) {
    return nullptr;
}
void* __stdcall MapViewOfFile(void*, unsigned long, unsigned long, unsigned long, unsigned long) { return nullptr; }
int __stdcall SetCurrentDirectoryW(const wchar_t*) { return 0; }
int __stdcall SetEnvironmentVariableW(const wchar_t*, const wchar_t*) { return 0; }
void* __stdcall GetCurrentProcess() { return nullptr; }
void* __stdcall GetCurrentThread() { return nullptr; }
int __stdcall SetPriorityClass(void*, unsigned long) { return 0; }
int __stdcall SetThreadPriority(void*, int) { return 0; }
unsigned long __stdcall SetThreadAffinityMask(void*, unsigned long) { return 0; }
void* __stdcall SetUnhandledExceptionFilter(void*) { return nullptr; }
void* __stdcall CreateMutexW(void*, int, const wchar_t*) { return nullptr; }
unsigned long __stdcall GetLastError() { return 0; }
void* __stdcall CreateFileW(const wchar_t*, unsigned long, unsigned long, void*, unsigned long, unsigned long, void*) {
    return nullptr;
}
int __stdcall CloseHandle(void*) { return 0; }

long __stdcall CoInitializeEx(void*, unsigned long) { return 0; }

void __stdcall GetSystemTimePreciseAsFileTime(void*) {}
// __cdecl, unlike the others: its symbol carries no argument size.
int* __cdecl _errno() { return nullptr; }
}
