#include <windows.h>
// tlhelp32.h takes the types windows.h declares.
#include <fcntl.h>
#include <io.h>
#include <tlhelp32.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "tools/hostsim/child_process.h"
#include "tools/lib/dll_file/pe_image.h"
#include "tools/lib/files/wide_text.h"
#include "tools/lib/program/exit_status.h"
#include "tools/lib/scene_player/numbers.h"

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
    std::atomic<uint32_t> reads{0};  // how many reads brought something, for a watcher
};

DWORD WINAPI ReadAll(void* parameter) {
    Reading& reading = *static_cast<Reading*>(parameter);
    char buffer[1 << 16];
    DWORD got = 0;
    while (ReadFile(reading.pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        reading.output.append(buffer, got);
        ++reading.reads;
    }
    return 0;
}

// How often the time limit is looked at while a child runs.
constexpr DWORD kWatchMilliseconds = 250;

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

// The child's end of its trace; the standard output until the parent hands over another.
HANDLE traceHandle = INVALID_HANDLE_VALUE;
FILE* trace = nullptr;

LONG WINAPI WriteCrash(EXCEPTION_POINTERS* exception) {
    const void* address = exception->ExceptionRecord->ExceptionAddress;
    const std::string file = FileHolding(address);
    char line[MAX_PATH + 128];
    const int length = std::snprintf(line, sizeof line, "\n%sexception %08lX at 0x%08lX%s%s\n", kCrashMark,
                                     static_cast<unsigned long>(exception->ExceptionRecord->ExceptionCode),
                                     static_cast<unsigned long>(reinterpret_cast<uintptr_t>(address)),
                                     file.empty() ? "" : " in ", file.c_str());
    // The trace's stream is flushed at every line end, so the trace already says how far it got;
    // a crash may come in the middle of a write, whose lock is then held.
    DWORD written = 0;
    const HANDLE to = traceHandle != INVALID_HANDLE_VALUE ? traceHandle : GetStdHandle(STD_OUTPUT_HANDLE);
    WriteFile(to, line, static_cast<DWORD>(length), &written, nullptr);
    return EXCEPTION_EXECUTE_HANDLER;
}

// The stack a crash report needs on a thread whose stack has overflowed.
constexpr ULONG kCrashReportStack = 64 << 10;

struct HostStackWork {
    int (*work)(void*);
    void* context;
    int result;
};

DWORD WINAPI RunHostStackWork(void* parameter) {
    HostStackWork& work = *static_cast<HostStackWork*>(parameter);
    ULONG guarantee = kCrashReportStack;
    SetThreadStackGuarantee(&guarantee);
    work.result = work.work(work.context);
    return 0;
}

// A pipe whose write end the child inherits.
struct Pipe {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    bool Make() {
        SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
        if (!CreatePipe(&read, &write, &inherited, 1 << 20)) return false;
        SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
        return true;
    }
    void Close() {
        if (read != nullptr) CloseHandle(read);
        if (write != nullptr) CloseHandle(write);
        read = write = nullptr;
    }
};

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

bool ProcessHeapWhole() { return HeapValidate(GetProcessHeap(), 0, nullptr) != 0; }

namespace {

// The committed memory of the process in regions of `type` (MEM_PRIVATE, MEM_MAPPED).
uint64_t CommittedBytes(DWORD type) {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    uint64_t taken = 0;
    const char* at = static_cast<const char*>(system.lpMinimumApplicationAddress);
    const char* const end = static_cast<const char*>(system.lpMaximumApplicationAddress);
    MEMORY_BASIC_INFORMATION region;
    while (at < end && VirtualQuery(at, &region, sizeof region) == sizeof region) {
        if (region.State == MEM_COMMIT && region.Type == type) taken += region.RegionSize;
        const char* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
        if (next <= at) break;
        at = next;
    }
    return taken;
}

}  // namespace

uint64_t PrivateAddressSpace() { return CommittedBytes(MEM_PRIVATE); }
uint64_t MappedMemory() { return CommittedBytes(MEM_MAPPED); }

PreferredBase TakePreferredBase(const std::string& path) {
    PreferredBase base;
    std::vector<uint8_t> bytes;
    PeImage image;
    std::string problem;
    if (!ReadPeFile(path, bytes, image, problem) || image.imageBase == 0 || image.imageSize == 0) return base;
    base.address = image.imageBase;
    base.movable = image.relocationTableSize != 0;
    // Kept for the life of the process, as another module's image would be.
    base.taken = VirtualAlloc(reinterpret_cast<void*>(static_cast<uintptr_t>(image.imageBase)), image.imageSize,
                              MEM_RESERVE, PAGE_NOACCESS) != nullptr;
    return base;
}

namespace {

PVOID exceptionWatch = nullptr;
char watchedException[MAX_PATH + 64] = "";

LONG WINAPI KeepFirstException(EXCEPTION_POINTERS* exception) {
    if (watchedException[0] == '\0') {
        const void* address = exception->ExceptionRecord->ExceptionAddress;
        const std::string file = FileHolding(address);
        std::snprintf(watchedException, sizeof watchedException, "exception %08lX at 0x%08lX%s%s",
                      static_cast<unsigned long>(exception->ExceptionRecord->ExceptionCode),
                      static_cast<unsigned long>(reinterpret_cast<uintptr_t>(address)), file.empty() ? "" : " in ",
                      file.c_str());
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void WatchExceptions(bool on) {
    if (on && exceptionWatch == nullptr) exceptionWatch = AddVectoredExceptionHandler(1, KeepFirstException);
    if (!on && exceptionWatch != nullptr) {
        RemoveVectoredExceptionHandler(exceptionWatch);
        exceptionWatch = nullptr;
    }
}

std::string WatchedException() { return watchedException; }

bool OpenChildTrace(const std::string& handle, std::string& problem) {
    int64_t value = 0;
    if (!ParseInteger(handle.c_str(), value) || value <= 0 || value > int64_t{UINT32_MAX}) {
        problem = std::string(kTraceToOption) + " takes a handle this program was given, not " + handle;
        return false;
    }
    const HANDLE given = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(value));
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(given), _O_BINARY | _O_WRONLY);
    FILE* stream = descriptor < 0 ? nullptr : _fdopen(descriptor, "wb");
    if (stream == nullptr) {
        problem = std::string(kTraceToOption) + " " + handle + " is no handle this program can write to";
        return false;
    }
    traceHandle = given;
    trace = stream;
    return true;
}

FILE* ChildTrace() { return trace != nullptr ? trace : stdout; }

void ReportCrashesInTrace() {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(WriteCrash);
}

int RunOnHostStack(int (*work)(void*), void* context) {
    HostStackWork run = {work, context, kStatusUsageOrAccess};
    const HANDLE thread =
        CreateThread(nullptr, kHostStackBytes, RunHostStackWork, &run, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (thread == nullptr) return work(context);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return run.result;
}

std::vector<std::string> TakeChildWork() {
    const std::wstring variable = Wide(kChildWorkVariable);
    const DWORD size = GetEnvironmentVariableW(variable.c_str(), nullptr, 0);
    if (size == 0) return {};
    std::wstring value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(variable.c_str(), &value[0], size);
    SetEnvironmentVariableW(variable.c_str(), nullptr);
    // The C runtime keeps a copy of its own, which a DLL's getenv reads.
    _wputenv((variable + L"=").c_str());
    if (length == 0 || length >= size) return {};
    return SplitWork(Utf8(value.data(), length));
}

struct RenderThread::State {
    HANDLE thread = nullptr;
    HANDLE go = nullptr;
    HANDLE done = nullptr;
    int (*work)(void*) = nullptr;  // null: end
    void* context = nullptr;
    int result = kStatusUsageOrAccess;
};

namespace {

DWORD WINAPI ServeRenderThread(void* parameter) {
    RenderThread::State& state = *static_cast<RenderThread::State*>(parameter);
    ULONG guarantee = kCrashReportStack;
    SetThreadStackGuarantee(&guarantee);
    while (WaitForSingleObject(state.go, INFINITE) == WAIT_OBJECT_0 && state.work != nullptr) {
        state.result = state.work(state.context);
        SetEvent(state.done);
    }
    return 0;
}

}  // namespace

RenderThread::RenderThread() : state_(new State) {
    state_->go = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    state_->done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (state_->go != nullptr && state_->done != nullptr) {
        state_->thread = CreateThread(nullptr, kHostStackBytes, ServeRenderThread, state_,
                                      STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    }
}

RenderThread::~RenderThread() {
    if (state_->thread != nullptr) {
        state_->work = nullptr;
        SetEvent(state_->go);
        WaitForSingleObject(state_->thread, INFINITE);
        CloseHandle(state_->thread);
    }
    if (state_->go != nullptr) CloseHandle(state_->go);
    if (state_->done != nullptr) CloseHandle(state_->done);
    delete state_;
}

int RenderThread::Run(int (*work)(void*), void* context) {
    if (state_->thread == nullptr) return work(context);
    state_->work = work;
    state_->context = context;
    SetEvent(state_->go);
    WaitForSingleObject(state_->done, INFINITE);
    return state_->result;
}

ChildRun RunThisProgram(const std::vector<std::string>& arguments, int seconds) {
    ChildRun run;
    wchar_t program[kLongestWindowsPath];
    const DWORD length = GetModuleFileNameW(nullptr, program, kLongestWindowsPath);
    if (length == 0 || length >= kLongestWindowsPath) {
        run.fault = "cannot find this program's own file";
        return run;
    }
    // A child inherits every handle that is inheritable while it is made: the pipes of a child
    // made at the same time on another thread would be held open by this one.
    static std::mutex making;
    std::unique_lock<std::mutex> makingOne(making);
    Pipe tracePipe, outputPipe, errorPipe;
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    HANDLE nowhere =
        CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0, nullptr);
    if (!tracePipe.Make() || !outputPipe.Make() || !errorPipe.Make() || nowhere == INVALID_HANDLE_VALUE) {
        run.fault = "cannot make a pipe (error " + std::to_string(GetLastError()) + ")";
        tracePipe.Close(), outputPipe.Close(), errorPipe.Close();
        if (nowhere != INVALID_HANDLE_VALUE) CloseHandle(nowhere);
        return run;
    }
    // The command line is the program's alone, as a user's double-click gives it: the work is in
    // the child's environment, which it clears before it loads the DLL.
    std::wstring commandLine = Wide(Quoted(Utf8(program, length)));
    std::vector<std::string> work = arguments;
    work.insert(work.end(),
                {kTraceToOption, std::to_string(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(tracePipe.write)))});
    const std::wstring variable = Wide(kChildWorkVariable);
    SetEnvironmentVariableW(variable.c_str(), Wide(JoinedWork(work)).c_str());

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nowhere;
    startup.hStdOutput = outputPipe.write;
    startup.hStdError = errorPipe.write;
    PROCESS_INFORMATION process = {};
    // The child and whatever it starts run in a job of their own, ended with the child: nothing
    // it leaves behind can hold a pipe open, or run on. It joins the job before it runs.
    const HANDLE job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (job != nullptr) SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    const BOOL started = CreateProcessW(program, &commandLine[0], nullptr, nullptr, TRUE,
                                        DETACHED_PROCESS | CREATE_SUSPENDED, nullptr, nullptr, &startup, &process);
    CloseHandle(tracePipe.write), CloseHandle(outputPipe.write), CloseHandle(errorPipe.write);
    tracePipe.write = outputPipe.write = errorPipe.write = nullptr;
    CloseHandle(nowhere);
    SetEnvironmentVariableW(variable.c_str(), nullptr);
    makingOne.unlock();
    if (!started) {
        run.fault = "cannot start " + Utf8(program, length) + " (error " + std::to_string(GetLastError()) + ")";
        tracePipe.Close(), outputPipe.Close(), errorPipe.Close();
        if (job != nullptr) CloseHandle(job);
        return run;
    }
    if (job != nullptr) AssignProcessToJobObject(job, process.hProcess);
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    // Left to the readers, and to them alone, when they cannot be stopped.
    Reading* readings[3] = {new Reading{tracePipe.read, {}}, new Reading{outputPipe.read, {}},
                            new Reading{errorPipe.read, {}}};
    HANDLE readers[3];
    for (int i = 0; i < 3; ++i) readers[i] = CreateThread(nullptr, 0, ReadAll, readings[i], 0, nullptr);
    // The time limit runs from the last line of the trace: a long play that goes on is no hang.
    const ULONGLONG limit = static_cast<ULONGLONG>(seconds) * 1000;
    ULONGLONG lastSign = GetTickCount64();
    uint32_t reads = 0;
    while (WaitForSingleObject(process.hProcess, kWatchMilliseconds) == WAIT_TIMEOUT) {
        const ULONGLONG now = GetTickCount64();
        const uint32_t seen = readings[0]->reads;
        if (seen != reads) {
            reads = seen;
            lastSign = now;
        } else if (now - lastSign >= limit) {
            TerminateProcess(process.hProcess, 1);
            WaitForSingleObject(process.hProcess, INFINITE);
            run.end = ChildRun::End::kTimedOut;
            break;
        }
    }
    if (job != nullptr) {
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting = {};
        if (QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting, sizeof accounting,
                                      nullptr) &&
            accounting.TotalProcesses > 1) {
            run.processesStarted = static_cast<int>(accounting.TotalProcesses - 1);
        }
        TerminateJobObject(job, 1);
        CloseHandle(job);
    }
    bool held = false;
    for (int i = 0; i < 3; ++i) {
        if (readers[i] == nullptr) {
            ReadAll(readings[i]);
            continue;
        }
        // A process outside the job may still hold a pipe: its output is not waited for.
        if (WaitForSingleObject(readers[i], kPipeGraceMilliseconds) == WAIT_TIMEOUT) {
            CancelSynchronousIo(readers[i]);
            held = held || WaitForSingleObject(readers[i], kPipeGraceMilliseconds) == WAIT_TIMEOUT;
        }
    }
    if (held) {
        run.fault = "something it started holds its output open";
        run.end = ChildRun::End::kTimedOut;
        CloseHandle(process.hProcess);
        return run;
    }
    for (int i = 0; i < 3; ++i) {
        if (readers[i] != nullptr) CloseHandle(readers[i]);
    }
    run.output = std::move(readings[0]->output);
    run.standardOutput = std::move(readings[1]->output);
    run.standardError = std::move(readings[2]->output);
    for (Reading* reading : readings) {
        CloseHandle(reading->pipe);
        delete reading;
    }
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    if (run.end == ChildRun::End::kTimedOut) return run;
    run.status = status;
    const size_t mark = run.output.rfind(kCrashMark);
    if (mark != std::string::npos) {
        run.end = ChildRun::End::kCrashed;
        const size_t from = mark + std::strlen(kCrashMark);
        run.fault = run.output.substr(from, run.output.find('\n', from) - from);
        // The child writes "exception CODE at ADDRESS".
        constexpr size_t kCodeAt = sizeof "exception " - 1;
        if (run.fault.size() > kCodeAt)
            run.exception = static_cast<uint32_t>(std::strtoul(run.fault.c_str() + kCodeAt, nullptr, 16));
        run.output.erase(mark > 0 && run.output[mark - 1] == '\n' ? mark - 1 : mark);
    } else {
        run.end = ChildRun::End::kExited;
    }
    return run;
}
