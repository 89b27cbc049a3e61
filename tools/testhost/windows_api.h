/*
 * Declares by hand the few Windows functions the test host calls, in place of the system header. C
 * linkage and __stdcall must match the system DLLs, or names would not link and the stack would be
 * left unbalanced. Handles are plain void pointers.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

// The system functions the test host uses; its .def files name exactly these.
extern "C" {

__declspec(dllimport) void* __stdcall LoadLibraryA(const char* fileName);
__declspec(dllimport) void* __stdcall GetProcAddress(void* module, const char* name);
__declspec(dllimport) int __stdcall FreeLibrary(void* module);
__declspec(dllimport) void* __stdcall GetStdHandle(unsigned long which);
__declspec(dllimport) int __stdcall WriteFile(void* file, const void* data, unsigned long size, unsigned long* written,
                                              void* overlapped);
// The noreturn mark lets mainCRTStartup, itself declared noreturn, end with this call.
__declspec(dllimport) __attribute__((noreturn)) void __stdcall ExitProcess(unsigned int code);
__declspec(dllimport) void* __stdcall GetProcessHeap();
__declspec(dllimport) int __stdcall HeapWalk(void* heap, void* entry);
__declspec(dllimport) char* __stdcall GetCommandLineA();

__declspec(dllimport) int __stdcall wvsprintfA(char* buffer, const char* format, __builtin_va_list arguments);
}

// With a 32-bit long this is 0xFFFFFFF5, the number GetStdHandle takes for standard output.
constexpr unsigned long kStdOutputHandle = static_cast<unsigned long>(-11);
