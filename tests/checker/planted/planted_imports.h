/*
 * Declares Windows functions and one C runtime function by hand, so that code can call them
 * without the Windows headers. Handles and structure pointers are plain void*, and 32-bit values
 * are unsigned long or int, which keeps the argument sizes of the real functions. A parameter list
 * changed here must change in the stubs too, or the symbols no longer match.
 */
#pragma once

// System functions the planted faults call, beyond those the module imports.
extern "C" {

__declspec(dllimport) unsigned long __stdcall TlsAlloc();
// The size is one 64-bit number in two halves: sizeHigh 0 with sizeLow 0x1000 means 4096 bytes.
__declspec(dllimport) void* __stdcall CreateFileMappingW(void* file, void* security, unsigned long protect,
                                                         unsigned long sizeHigh, unsigned long sizeLow,
                                                         const wchar_t* name);
__declspec(dllimport) void* __stdcall MapViewOfFile(void* mapping, unsigned long access, unsigned long offsetHigh,
                                                    unsigned long offsetLow, unsigned long bytes);
__declspec(dllimport) int __stdcall SetCurrentDirectoryW(const wchar_t* folder);
__declspec(dllimport) int __stdcall SetEnvironmentVariableW(const wchar_t* name, const wchar_t* value);
__declspec(dllimport) void* __stdcall GetCurrentProcess();
__declspec(dllimport) void* __stdcall GetCurrentThread();
__declspec(dllimport) int __stdcall SetPriorityClass(void* process, unsigned long priorityClass);
__declspec(dllimport) int __stdcall SetThreadPriority(void* thread, int priority);
__declspec(dllimport) unsigned long __stdcall SetThreadAffinityMask(void* thread, unsigned long mask);
__declspec(dllimport) void* __stdcall SetUnhandledExceptionFilter(void* filter);
__declspec(dllimport) void* __stdcall CreateMutexW(void* security, int owned, const wchar_t* name);
__declspec(dllimport) unsigned long __stdcall GetLastError();
// Failure is INVALID_HANDLE_VALUE, all bits set, and not null as with CreateMutexW.
__declspec(dllimport) void* __stdcall CreateFileW(const wchar_t* name, unsigned long access, unsigned long share,
                                                  void* security, unsigned long disposition, unsigned long flags,
                                                  void* model);
__declspec(dllimport) int __stdcall CloseHandle(void* handle);

// The result is an HRESULT: negative means failure, so 1 (S_FALSE) is still a success.
__declspec(dllimport) long __stdcall CoInitializeEx(void* reserved, unsigned long model);

// Imports a host machine may lack: a function Windows 7 does not have, and a C runtime.
__declspec(dllimport) void __stdcall GetSystemTimePreciseAsFileTime(void* time);
__declspec(dllimport) int* __cdecl _errno();
}
