#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// One run of this same program as a child process, so that a module that hangs, crashes or
// ends the process takes only the child with it.
struct ChildRun {
    enum class End {
        kExited,    // `status` is its exit status
        kCrashed,   // `fault` says how: an exception and its address, or a signal
        kTimedOut,  // stopped after the time limit
        kNotStarted,
    };
    End end = End::kNotStarted;
    uint32_t status = 0;
    std::string fault;
    uint32_t exception = 0;      // for a crash, the exception's code where the system gives one
    std::string output;          // everything it wrote into its trace
    std::string standardOutput;  // what reached its standard output and standard error, which
    std::string standardError;   // a DLL of the host's has no business writing to
    int processesStarted = 0;    // processes it and what it started started, itself not counted
};

// Runs this program with `arguments` and the option that hands it its trace, its standard
// output and error collected apart, and stops it, and whatever it started, once `seconds` pass
// without a line of its trace.
ChildRun RunThisProgram(const std::vector<std::string>& arguments, int seconds);

// The option that names, in the child, where its trace goes: a handle or a descriptor.
constexpr const char kTraceToOption[] = "--trace-to";

// The environment variable a child of the check finds its arguments in, one from the next by
// the unit separator; its command line is the program's alone.
constexpr const char kChildWorkVariable[] = "LENSFLARE_HOSTSIM_WORK";
constexpr char kChildWorkSeparator = '\x1f';
std::string JoinedWork(const std::vector<std::string>& arguments);
std::vector<std::string> SplitWork(const std::string& work);
// In the child: the arguments its parent handed over, taken out of its environment (the C
// runtime's copy too) before any DLL is loaded; empty for a program no check started.
std::vector<std::string> TakeChildWork();

// In the child: opens the trace the parent handed over; false, with why, when `handle` is none.
bool OpenChildTrace(const std::string& handle, std::string& problem);
// The child's trace: what OpenChildTrace opened, standard output before.
FILE* ChildTrace();

// In the child: a crash is written into the trace as a last line, kCrashMark and how it
// crashed, before the process ends; no dialog box waits for a click.
void ReportCrashesInTrace();
// Runs `work` on a thread with the stack a host thread has, kHostStackBytes reserved; its result.
int RunOnHostStack(int (*work)(void*), void* context);
// The Windows default for a program's thread, which the host's thread has.
constexpr uint32_t kHostStackBytes = 1u << 20;

// A second host thread, as a host that renders on a thread of its own has, with the same
// stack: made before the child takes stock of what the process holds, so that its stack is
// nothing the DLL took, and ended after. Run hands it `work` and waits for its result. Where
// the module is linked in, the work runs on the calling thread.
class RenderThread {
public:
    RenderThread();
    ~RenderThread();
    RenderThread(const RenderThread&) = delete;
    RenderThread& operator=(const RenderThread&) = delete;
    int Run(int (*work)(void*), void* context);
    struct State;

private:
    State* state_;
};

// The threads of this process that are running now, this one included.
int RunningThreads();
// The bytes in use in the process heap, where a DLL of the host's allocates; 0 where the
// module is linked in and keeps a heap of its own.
uint64_t ProcessHeapInUse();
// Whether the process heap's blocks are whole: false once a block was written past its end,
// over the next one's header. Always true where the module is linked in.
bool ProcessHeapWhole();
// The private memory the process has committed, VirtualAlloc and every heap included; 0 where
// it cannot be told.
uint64_t PrivateAddressSpace();
// The memory mapped into the process (file mappings and sections), committed; 0 where it
// cannot be told.
uint64_t MappedMemory();
// Takes the address range the DLL at `path` prefers to load at, as other modules of a host may
// have taken it: a DLL that can be moved loads elsewhere, one that cannot fails to load.
struct PreferredBase {
    bool taken = false;
    bool movable = true;  // whether the DLL has the relocations that let it load elsewhere
    uint32_t address = 0;
};
PreferredBase TakePreferredBase(const std::string& path);

// While on, the first exception raised on any thread is kept, in kCrashMark's words, even one
// that a handler around the DLL's code swallows, as loaders do around a DLL's unload.
void WatchExceptions(bool on);
// What WatchExceptions kept, "exception C0000005 at 0x... in NAME.dll"; empty when nothing was.
std::string WatchedException();

constexpr const char kCrashMark[] = "--- hostsim child crashed: ";
