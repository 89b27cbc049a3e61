// A DLL that exports the lens flare's factory but misbehaves in one way, chosen by MISBEHAVIOUR
// when it is built: what hostsim.exe --check must survive and name.
#include <windows.h>

#include <cstdint>

#define LOOP_IN_RENDER 1
#define LOOP_IN_FACTORY 2
#define CRASH_IN_RENDER 3
#define EXIT_IN_RENDER 4
#define NULL_FACTORY 5
#define FOREIGN_ENTITY 6
#define EXIT_IN_FACTORY 7
#define GRANDCHILD_HOLDS_PIPE 8
#define THREAD_LEFT_RUNNING 9
#define LEAK_IN_RENDER 10
#define X87_IN_TLS_CALLBACK 11
#define HANG_AT_LOAD 12
#define EXIT_AT_UNLOAD 13
#define CRASH_AT_UNLOAD 14
#define THREAD_AT_LOAD 15
#define WRITES_OUTPUT 16
#define RESERVES_A_GIGABYTE 17
#define LEAK_64K_IN_RENDER 18
#define DEEP_STACK_IN_RENDER 19
#define NOT_MOVABLE 20

namespace {

volatile int forever = 1;

#define THISCALL __attribute__((thiscall))

// Each position pops the arguments the host pushes for it, as a thiscall callee must.
void* THISCALL Destroy(void* self, uint32_t) { return self; }
#if MISBEHAVIOUR == THREAD_LEFT_RUNNING || MISBEHAVIOUR == THREAD_AT_LOAD
DWORD WINAPI Forever(void*) {
    while (forever) Sleep(1000);
    return 0;
}
#endif

intptr_t THISCALL Init(void*, void*) {
#if MISBEHAVIOUR == THREAD_LEFT_RUNNING
    const HANDLE thread = CreateThread(nullptr, 0, Forever, nullptr, 0, nullptr);
    if (thread != nullptr) CloseHandle(thread);
#elif MISBEHAVIOUR == RESERVES_A_GIGABYTE
    // A gigabyte, in one piece when the address space has one, or in pieces.
    if (VirtualAlloc(nullptr, 1u << 30, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE) == nullptr) {
        for (int piece = 0; piece < 64; ++piece)
            VirtualAlloc(nullptr, 16u << 20, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    }
#endif
    return 1;
}
intptr_t THISCALL NoArguments(void*) { return 0; }
intptr_t THISCALL SetTimeStep(void*, uint32_t) { return 1; }
intptr_t THISCALL OnCommand(void*, int32_t, int32_t, int32_t) { return 0; }
intptr_t THISCALL OnMessage(void*, void*) { return 0; }
intptr_t THISCALL SetParam(void*, int32_t, float) { return 0; }
intptr_t THISCALL SetParams(void*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) { return 0; }

intptr_t THISCALL Render(void*, int32_t, int32_t) {
#if MISBEHAVIOUR == LOOP_IN_RENDER
    while (forever) {
    }
#elif MISBEHAVIOUR == CRASH_IN_RENDER
    *static_cast<volatile int*>(nullptr) = forever;
#elif MISBEHAVIOUR == EXIT_IN_RENDER
    ExitProcess(0);
#elif MISBEHAVIOUR == LEAK_IN_RENDER
    HeapAlloc(GetProcessHeap(), 0, 1 << 20);
#elif MISBEHAVIOUR == LEAK_64K_IN_RENDER
    HeapAlloc(GetProcessHeap(), 0, 64 << 10);
#elif MISBEHAVIOUR == WRITES_OUTPUT
    static const char kWord[] = "a word from the DLL\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), kWord, sizeof kWord - 1, &written, nullptr);
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), kWord, sizeof kWord - 1, &written, nullptr);
#elif MISBEHAVIOUR == DEEP_STACK_IN_RENDER
    // A megabyte and a half of locals, each page touched, as a deep recursion would.
    volatile char deep[3 << 19];
    for (size_t i = 0; i < sizeof deep; i += 4096) deep[i] = static_cast<char>(forever);
    return deep[forever];
#endif
    return 1;
}

template <typename Function>
const void* Slot(Function function) {
    return reinterpret_cast<const void*>(function);
}

// An entity of 8 bytes: its table of operations, positions 0 to 14, and one word.
struct Entity {
    const void* const* table;
    int32_t state;
};
static_assert(sizeof(Entity) == 8, "the foreign entity is 8 bytes");

const void* const kTable[15] = {Slot(Destroy),     Slot(Init),        Slot(NoArguments), Slot(SetTimeStep),
                                Slot(Render),      Slot(OnCommand),   Slot(OnMessage),   Slot(NoArguments),
                                Slot(NoArguments), Slot(NoArguments), Slot(NoArguments), Slot(NoArguments),
                                Slot(NoArguments), Slot(SetParam),    Slot(SetParams)};
Entity entity = {kTable, 0};

}  // namespace

#if MISBEHAVIOUR == GRANDCHILD_HOLDS_PIPE
// Starts one process, once, inheriting the child's handles, that never ends: Windows' rundll32
// on this DLL's GrandchildWaits, a window program that starts nothing of its own.
bool grandchildStarted = false;

void StartGrandchild() {
    if (grandchildStarted) return;
    grandchildStarted = true;
    wchar_t system[MAX_PATH], program[MAX_PATH], dll[MAX_PATH], line[3 * MAX_PATH];
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<const wchar_t*>(&StartGrandchild), &self);
    GetSystemDirectoryW(system, MAX_PATH);
    wsprintfW(program, L"%s\\rundll32.exe", system);
    GetModuleFileNameW(self, dll, MAX_PATH);
    wsprintfW(line, L"rundll32.exe \"%s\",GrandchildWaits", dll);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (CreateProcessW(program, line, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}
#endif

// What rundll32 calls in the process GRANDCHILD_HOLDS_PIPE starts: it waits for ever. Called
// without a return, so its calling convention does not matter.
extern "C" void GrandchildWaits() {
    while (forever) Sleep(1000);
}

extern "C" void* CreateEntity(char*) {
#if MISBEHAVIOUR == LOOP_IN_FACTORY
    while (forever) {
    }
#elif MISBEHAVIOUR == NULL_FACTORY
    return nullptr;
#elif MISBEHAVIOUR == EXIT_IN_FACTORY
    ExitProcess(2);
#elif MISBEHAVIOUR == GRANDCHILD_HOLDS_PIPE
    StartGrandchild();
#endif
    return &entity;
}

#if MISBEHAVIOUR == HANG_AT_LOAD || MISBEHAVIOUR == EXIT_AT_UNLOAD || MISBEHAVIOUR == CRASH_AT_UNLOAD || \
    MISBEHAVIOUR == THREAD_AT_LOAD
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void*) {
#if MISBEHAVIOUR == HANG_AT_LOAD
    while (reason == DLL_PROCESS_ATTACH && forever) {
    }
#elif MISBEHAVIOUR == EXIT_AT_UNLOAD
    if (reason == DLL_PROCESS_DETACH) ExitProcess(0);
#elif MISBEHAVIOUR == CRASH_AT_UNLOAD
    if (reason == DLL_PROCESS_DETACH) *static_cast<volatile int*>(nullptr) = forever;
#elif MISBEHAVIOUR == THREAD_AT_LOAD
    if (reason == DLL_PROCESS_ATTACH) {
        const HANDLE thread = CreateThread(nullptr, 0, Forever, nullptr, 0, nullptr);
        if (thread != nullptr) CloseHandle(thread);
    }
#endif
    return TRUE;
}
#endif

#if MISBEHAVIOUR == X87_IN_TLS_CALLBACK
// Runs before DllMain, where a loader's TLS callbacks run: the x87 control word left at 24-bit
// precision, as a Direct3D device would leave it.
void NTAPI SetPrecision(void*, DWORD reason, void*) {
    if (reason != DLL_PROCESS_ATTACH) return;
    const unsigned short word = 0x007f;
    __asm__ volatile("fldcw %0" : : "m"(word));
}
extern "C" {
// The runtime's TLS directory, which lists the callbacks between its two markers.
extern const IMAGE_TLS_DIRECTORY _tls_used;
__attribute__((section(".CRT$XLB"), used)) const PIMAGE_TLS_CALLBACK tlsCallback = SetPrecision;
}
const void* const keepTlsDirectory __attribute__((used)) = &_tls_used;
#endif
