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

namespace {

volatile int forever = 1;

#define THISCALL __attribute__((thiscall))

// Each position pops the arguments the host pushes for it, as a thiscall callee must.
void* THISCALL Destroy(void* self, uint32_t) { return self; }
#if MISBEHAVIOUR == THREAD_LEFT_RUNNING
DWORD WINAPI Forever(void*) {
    while (forever) Sleep(1000);
    return 0;
}
#endif

intptr_t THISCALL Init(void*, void*) {
#if MISBEHAVIOUR == THREAD_LEFT_RUNNING
    const HANDLE thread = CreateThread(nullptr, 0, Forever, nullptr, 0, nullptr);
    if (thread != nullptr) CloseHandle(thread);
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
// Starts the program that loaded it again, once, on this DLL, inheriting its handles; that
// second process, told apart by the environment it was given, never ends.
bool grandchildStarted = false;

void StartGrandchild() {
    wchar_t flag[2];
    if (GetEnvironmentVariableW(L"MISBEHAVING_GRANDCHILD", flag, 2) != 0) {
        while (forever) Sleep(1000);
    }
    if (grandchildStarted) return;
    grandchildStarted = true;
    SetEnvironmentVariableW(L"MISBEHAVING_GRANDCHILD", L"1");
    wchar_t program[MAX_PATH], dll[MAX_PATH], line[3 * MAX_PATH];
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<const wchar_t*>(&StartGrandchild), &self);
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    GetModuleFileNameW(self, dll, MAX_PATH);
    wsprintfW(line, L"\"%s\" --dll \"%s\" --probe-entity", program, dll);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (CreateProcessW(program, line, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    SetEnvironmentVariableW(L"MISBEHAVING_GRANDCHILD", nullptr);
}
#endif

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
