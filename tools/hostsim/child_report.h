#pragma once

#include <string>
#include <vector>

#include "tools/hostsim/child_process.h"

// One way a child of the check failed the host, by its cause, with the words for its line.
struct ChildFailure {
    enum class Cause {
        kBreach,            // the child found the host's state broken: `detail` is its line
        kCrashedAtUnload,   // a crash in the unload that the loader swallowed: `detail` the exception
        kNotPlayed,         // the check's own process failed before the load: `detail` how
        kHung,              // no line of the trace for the time limit, or its output held open
        kCrashed,           // `detail` the exception
        kStackOverflowed,   // `detail` the exception
        kEndedProcess,      // `detail` the status
        kWroteOutput,       // `detail` the first line
        kWroteError,        // `detail` the first line
        kStartedProcesses,  // `detail` how many
    };
    Cause cause;
    std::string detail;
    std::string words;  // "the DLL crashed while it was being unloaded (exception ...)"
};

// A child run of the check read by its marks: how far it got, what it wrote, and each way it
// failed the host.
struct ChildReport {
    enum class Stage { kStarting, kLoading, kPlaying, kUnloading, kDone };
    Stage stage = Stage::kStarting;
    std::string refused;  // "hostsim: DLL: why", when the DLL did not load
    std::string body;     // what the part wrote between the load and the unload
    // Empty when the child played to the end and the DLL broke nothing around its part.
    std::vector<ChildFailure> failures;
    bool hung = false;
};

// `what` names the module: "the DLL" or "the module".
ChildReport ReadChildRun(const ChildRun& run, int seconds, const char* what);

// " (in the step STEP, after line N of its trace)", STEP the last line of the scene it began;
// nothing when it wrote none.
std::string WhereItStopped(const std::string& trace);
