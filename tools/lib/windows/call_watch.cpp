#include "tools/lib/windows/call_watch.h"

#include <windows.h>

#include <cstdio>

#include "tools/lib/files/standard_text.h"
#include "tools/lib/program/exit_status.h"

namespace {

// The call under way: its name and when it began; the name is null between calls. A call made
// from inside another (none is, today) keeps the outer one's.
const char* volatile operationUnderWay = nullptr;
volatile DWORD startedAt = 0;
volatile LONG depth = 0;

struct Watch {
    const char* program;
    std::string module;
    DWORD milliseconds;
    void (*end)(int status);
};
Watch* watch = nullptr;
// Only the first of a hang and a crash is said.
volatile LONG said = 0;

void SayAndEnd(const char* what) {
    if (InterlockedExchange(&said, 1) != 0) {
        Sleep(INFINITE);
    }
    const char* operation = operationUnderWay;
    if (operation != nullptr) {
        PrintText(stderr, "%s: %s: its %s%s\n", watch->program, watch->module.c_str(), operation, what);
    } else {
        PrintText(stderr, "%s:%s\n", watch->program, what);
    }
    std::fflush(stderr);
    watch->end(kStatusBadContent);
}

DWORD WINAPI WatchForHangs(void* started) {
    SetEvent(static_cast<HANDLE>(started));
    for (;;) {
        Sleep(watch->milliseconds / 20 + 1);
        const DWORD began = startedAt;
        if (operationUnderWay != nullptr && GetTickCount() - began > watch->milliseconds) {
            char what[64];
            std::snprintf(what, sizeof what, " did not return within %lu s",
                          static_cast<unsigned long>(watch->milliseconds / 1000));
            SayAndEnd(what);
            return 0;
        }
    }
}

LONG WINAPI SayCrash(EXCEPTION_POINTERS* exception) {
    char what[96];
    std::snprintf(
        what, sizeof what, " crashed (exception %08lX at 0x%08lX)",
        static_cast<unsigned long>(exception->ExceptionRecord->ExceptionCode),
        static_cast<unsigned long>(reinterpret_cast<uintptr_t>(exception->ExceptionRecord->ExceptionAddress)));
    SayAndEnd(what);
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

CallInProgress::CallInProgress(const char* operation) {
    if (InterlockedIncrement(&depth) == 1) {
        startedAt = GetTickCount();
        operationUnderWay = operation;
    }
}

CallInProgress::~CallInProgress() {
    if (InterlockedDecrement(&depth) == 0) operationUnderWay = nullptr;
}

void WatchCalls(const char* program, const std::string& module, int seconds, void (*end)(int status)) {
    watch = new Watch{program, module, static_cast<DWORD>(seconds) * 1000, end};
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(SayCrash);
    // A thread starts only once the loaded DLLs have been told of it, under the loader's lock:
    // the watch must be running before a DLL's start-up code takes that lock and hangs.
    const HANDLE started = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const HANDLE thread = CreateThread(nullptr, 0, WatchForHangs, started, 0, nullptr);
    if (thread != nullptr) {
        const HANDLE waited[] = {started, thread};
        WaitForMultipleObjects(2, waited, FALSE, INFINITE);
        CloseHandle(thread);
    }
    if (started != nullptr) CloseHandle(started);
}
