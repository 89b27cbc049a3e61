/*
 * Starts this same program again as a child, collects what it writes to standard output, and tells
 * whether it exited, crashed or ran out of time. The parent makes a pipe, starts the child
 * suspended, and lets a thread drain the pipe while it waits against the time limit. The child,
 * once it has installed the crash filter, writes a marked line into that same pipe when it
 * crashes; the parent finds the line, cuts it out and makes it the fault. Two further functions
 * measure the calling process: its threads, and the bytes in use in its heap.
 */
#include <windows.h>
// tlhelp32.h takes the types windows.h declares.
#include <tlhelp32.h>

#include <cstdio>
#include <cstring>

#include "tools/files/wide_text.h"
#include "tools/hostsim/child_process.h"

namespace {

// How long the rest of a child's output may take to arrive once it has ended.
constexpr DWORD kPipeGraceMilliseconds = 5000;

// One argument as the C runtime's command-line parser reads it back.
std::string Quoted(const std::string& argument) {
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are special to the parser only before a quote, so the count is held back
        // until the next character is known: a\b stays as it is, while a\"b needs 2 * 1 + 1 = 3
        // backslashes before its quote.
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    return quoted + "\"";
}

struct Reading {
    HANDLE pipe;
    std::string output;
};

// Runs until ReadFile fails, which happens once every write end of the pipe is closed or the read
// is cancelled. RunThisProgram also calls it directly when no thread can be made.
DWORD WINAPI ReadAll(void* parameter) {
    Reading& reading = *static_cast<Reading*>(parameter);
    char buffer[1 << 16];
    DWORD got = 0;
    while (ReadFile(reading.pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        reading.output.append(buffer, got);
    }
    return 0;
}

// The name alone of the file that holds the code at `address`; empty when there is none.
std::string FileHolding(const void* address) {
    HMODULE module = nullptr;
    wchar_t path[MAX_PATH];
    // The module's reference count is left unchanged, so there is nothing to release afterwards.
    const DWORD length =
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<const wchar_t*>(address), &module)
            ? GetModuleFileNameW(module, path, MAX_PATH)
            : 0;
    // A length of MAX_PATH means the path was cut short, so its last part could not be trusted as
    // a name.
    if (length == 0 || length >= MAX_PATH) return "";
    const std::string file = Utf8(path, length);
    return file.substr(file.find_last_of('\\') + 1);
}

// Writes with WriteFile, past the C library's buffers, whose state is unknown after a crash. The
// leading newline puts the mark at the start of a line even when the trace broke off in the middle
// of one.
LONG WINAPI WriteCrash(EXCEPTION_POINTERS* exception) {
    const void* address = exception->ExceptionRecord->ExceptionAddress;
    const std::string file = FileHolding(address);
    char line[MAX_PATH + 128];
    const int length = std::snprintf(line, sizeof line, "\n%sexception %08lX at 0x%08lX%s%s\n", kCrashMark,
                                     static_cast<unsigned long>(exception->ExceptionRecord->ExceptionCode),
                                     static_cast<unsigned long>(reinterpret_cast<uintptr_t>(address)),
                                     file.empty() ? "" : " in ", file.c_str());
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, static_cast<DWORD>(length), &written, nullptr);
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

int RunningThreads() {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 1;
    const DWORD self = GetCurrentProcessId();
    int count = 0;
    THREADENTRY32 thread = {};
    // Thread32First fails unless the size is set beforehand.
    thread.dwSize = sizeof thread;
    for (BOOL more = Thread32First(snapshot, &thread); more; more = Thread32Next(snapshot, &thread)) {
        // The snapshot holds the threads of the whole system, so the owner has to be compared.
        count += thread.th32OwnerProcessID == self ? 1 : 0;
    }
    CloseHandle(snapshot);
    return count;
}

uint64_t ProcessHeapInUse() {
    const HANDLE heap = GetProcessHeap();
    uint64_t inUse = 0;
    PROCESS_HEAP_ENTRY entry = {};
    // The lock keeps other threads from changing the heap during the walk, which starts at the
    // first block because `entry` is zeroed.
    if (!HeapLock(heap)) return 0;
    while (HeapWalk(heap, &entry)) {
        if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) inUse += entry.cbData;
    }
    HeapUnlock(heap);
    return inUse;
}

void ReportCrashesOnStandardOutput() {
    // Without these flags a system error box could keep the child waiting for a click until its
    // time limit.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(WriteCrash);
}

ChildRun RunThisProgram(const std::vector<std::string>& arguments, int seconds) {
    ChildRun run;
    wchar_t program[kLongestWindowsPath];
    const DWORD length = GetModuleFileNameW(nullptr, program, kLongestWindowsPath);
    if (length == 0 || length >= kLongestWindowsPath) {
        run.fault = "cannot find this program's own file";
        return run;
    }
    std::string utf8CommandLine = Quoted(Utf8(program, length));
    for (const std::string& argument : arguments) utf8CommandLine += " " + Quoted(argument);
    std::wstring commandLine = Wide(utf8CommandLine);

    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    HANDLE nowhere =
        CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0, nullptr);
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 1 << 20) || nowhere == INVALID_HANDLE_VALUE) {
        run.fault = "cannot make a pipe (error " + std::to_string(GetLastError()) + ")";
        return run;
    }
    // The child inherits the write end alone; the read end stays with the parent.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nowhere;
    startup.hStdOutput = writeEnd;
    startup.hStdError = nowhere;
    PROCESS_INFORMATION process = {};
    // The child and whatever it starts run in a job of their own, ended with the child: nothing
    // it leaves behind can hold the pipe open, or run on.
    const HANDLE job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    // If this program itself ends early, its handle to the job closes and the child ends too.
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (job != nullptr) SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    // Started suspended, so that it is in the job before it can start a process of its own.
    // CreateProcessW may write into the command line, hence the pointer to a modifiable string.
    const BOOL started = CreateProcessW(program, &commandLine[0], nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr, nullptr, &startup, &process);
    // While the parent held its own copy of the write end, ReadAll would never see the pipe end.
    CloseHandle(writeEnd);
    CloseHandle(nowhere);
    if (!started) {
        run.fault = "cannot start " + Utf8(program, length) + " (error " + std::to_string(GetLastError()) + ")";
        CloseHandle(readEnd);
        if (job != nullptr) CloseHandle(job);
        return run;
    }
    if (job != nullptr) AssignProcessToJobObject(job, process.hProcess);
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    // Left to the reader, and to it alone, when it cannot be stopped.
    Reading* reading = new Reading{readEnd, {}};
    HANDLE reader = CreateThread(nullptr, 0, ReadAll, reading, 0, nullptr);
    if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(seconds) * 1000) == WAIT_TIMEOUT) {
        TerminateProcess(process.hProcess, 1);
        // TerminateProcess only asks for the end, so the wait makes sure of it.
        WaitForSingleObject(process.hProcess, INFINITE);
        run.end = ChildRun::End::kTimedOut;
    }
    if (job != nullptr) {
        TerminateJobObject(job, 1);
        CloseHandle(job);
    }
    if (reader != nullptr) {
        // A process outside the job may still hold the pipe: its output is not waited for.
        if (WaitForSingleObject(reader, kPipeGraceMilliseconds) == WAIT_TIMEOUT) {
            // Makes the blocked ReadFile fail, which ends ReadAll with what it has so far.
            CancelSynchronousIo(reader);
            if (WaitForSingleObject(reader, kPipeGraceMilliseconds) == WAIT_TIMEOUT) {
                run.fault = "something it started holds its output open";
            }
        }
        CloseHandle(reader);
    } else {
        ReadAll(reading);
    }
    // The reader may still be using `reading` and the pipe, so neither is freed here and no output
    // is taken.
    if (!run.fault.empty()) {
        run.end = ChildRun::End::kTimedOut;
        CloseHandle(process.hProcess);
        return run;
    }
    run.output = std::move(reading->output);
    delete reading;
    CloseHandle(readEnd);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    if (run.end == ChildRun::End::kTimedOut) return run;
    run.status = status;
    // The last mark counts. The newline WriteCrash put before it is removed too, so output that
    // ended in "a\n" before the crash ends in "a\n" again.
    const size_t mark = run.output.rfind(kCrashMark);
    if (mark != std::string::npos) {
        run.end = ChildRun::End::kCrashed;
        const size_t from = mark + std::strlen(kCrashMark);
        run.fault = run.output.substr(from, run.output.find('\n', from) - from);
        run.output.erase(mark > 0 && run.output[mark - 1] == '\n' ? mark - 1 : mark);
    } else {
        run.end = ChildRun::End::kExited;
    }
    return run;
}
