#pragma once

#include <string>

// The call into the DLL that a program is in the middle of, for a watchdog: a DLL that hangs
// or crashes ends the program with a line that says so, not a window that never answers.
class CallInProgress {
public:
    // `operation` names the call, as "Render" or "the factory"; it outlives the call.
    explicit CallInProgress(const char* operation);
    ~CallInProgress();
    CallInProgress(const CallInProgress&) = delete;
    CallInProgress& operator=(const CallInProgress&) = delete;
};

// From now on: a call into the DLL at `module` that has not returned after `seconds`, or a
// crash in one, is said in one line on standard error, "PROGRAM: MODULE: its Render did not
// return within 10 s", and `end` ends the program with kStatusBadContent; so is a crash
// anywhere else in the process, "PROGRAM: crashed (...)".
void WatchCalls(const char* program, const std::string& module, int seconds, void (*end)(int status));
