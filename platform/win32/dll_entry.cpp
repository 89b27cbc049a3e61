// The DLL's load-time entry point: the module has nothing to set up or tear down, so it only
// reports success (a zero would make the load fail).
extern "C" int __stdcall _DllMainCRTStartup(void*, unsigned long, void*) { return 1; }
