#pragma once

// The functions the DLL imports from system DLLs. The import libraries are made at build time
// from the .def files beside this header, which name exactly these functions.
extern "C" {

__declspec(dllimport) void* __stdcall GetProcessHeap();
__declspec(dllimport) void* __stdcall HeapAlloc(void* heap, unsigned long flags, size_t bytes);
__declspec(dllimport) int __stdcall HeapFree(void* heap, unsigned long flags, void* memory);

__declspec(dllimport) int __cdecl wsprintfA(char* buffer, const char* format, ...);
}
