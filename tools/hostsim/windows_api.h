/*
 * Declares by hand the Windows functions in use, with handles as plain void pointers and 32-bit
 * counts as unsigned long. C linkage carries no parameter types, so each signature must match the
 * system's own.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

// The system functions the Windows build of the simulator uses; kernel32.def names exactly these.
extern "C" {

__declspec(dllimport) void* __stdcall LoadLibraryA(const char* fileName);
__declspec(dllimport) void* __stdcall GetProcAddress(void* module, const char* name);
__declspec(dllimport) void* __stdcall GetStdHandle(unsigned long which);
// Returns zero on failure; the count really transferred comes back through `written`.
__declspec(dllimport) int __stdcall WriteFile(void* file, const void* data, unsigned long size, unsigned long* written,
                                              void* overlapped);
__declspec(dllimport) int __stdcall ReadFile(void* file, void* data, unsigned long size, unsigned long* read,
                                             void* overlapped);
__declspec(dllimport) void* __stdcall CreateFileA(const char* name, unsigned long access, unsigned long share,
                                                  void* security, unsigned long disposition, unsigned long flags,
                                                  void* templateFile);
__declspec(dllimport) int __stdcall CloseHandle(void* handle);
// The attribute lets [[noreturn]] functions end in this call without the compiler expecting them
// to return.
__declspec(dllimport) __attribute__((noreturn)) void __stdcall ExitProcess(unsigned int code);
__declspec(dllimport) char* __stdcall GetCommandLineA();
}
