#pragma once

#include <string>
#include <vector>

#include "tools/hostsim/child_process.h"

// A child run of the check read by its marks: how far it got, what it wrote, and each way it
// failed the host, in words for the check's lines.
struct ChildReport {
    enum class Stage { kStarting, kLoading, kPlaying, kUnloading, kDone };
    Stage stage = Stage::kStarting;
    std::string refused;  // "hostsim: DLL: why", when the DLL did not load
    std::string body;     // what the part wrote between the load and the unload
    // Each a line's words: "the DLL crashed while unloading (...)", "x87 control word 0x007f
    // after loading the DLL, ...". Empty when the child played to the end and the DLL broke
    // nothing around its part.
    std::vector<std::string> failures;
    bool hung = false;
};

// `what` names the module: "the DLL" or "the module".
ChildReport ReadChildRun(const ChildRun& run, int seconds, const char* what);

// " (in the step STEP, after line N of its trace)", STEP the last line of the scene it began;
// nothing when it wrote none.
std::string WhereItStopped(const std::string& trace);
