#pragma once

#include <cstdint>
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
    std::string output;  // everything it wrote to standard output
};

// Runs this program with `arguments`, its standard output collected and its standard error
// discarded, and stops it after `seconds`.
ChildRun RunThisProgram(const std::vector<std::string>& arguments, int seconds);

// In the child: a crash is written to standard output as a last line, kCrashMark and how it
// crashed, before the process ends; no dialog box waits for a click.
void ReportCrashesOnStandardOutput();
// The threads of this process that are running now, this one included.
int RunningThreads();
// The bytes in use in the process heap, where a DLL of the host's allocates; 0 where the
// module is linked in and keeps a heap of its own.
uint64_t ProcessHeapInUse();

constexpr const char kCrashMark[] = "--- hostsim child crashed: ";
