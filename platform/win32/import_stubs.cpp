#include "platform/platform.h"

// The system functions the DLL imports, defined empty: linking them into stand-in DLLs with the
// .def files beside this file makes the linker write the import libraries the DLL links with,
// on any machine that has the linker. Nothing here ships or runs.
extern "C" {

void* __stdcall GetProcessHeap() { return nullptr; }
void* __stdcall HeapAlloc(void*, unsigned long, size_t) { return nullptr; }
int __stdcall HeapFree(void*, unsigned long, void*) { return 0; }

int __cdecl wsprintfA(char*, const char*, ...) { return 0; }
}
