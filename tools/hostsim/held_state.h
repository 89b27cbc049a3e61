#pragma once

#include <string>
#include <vector>

// What a host's process and its thread hold that a DLL may change and leave changed, each read
// through the system as a name and a value: the current directory, each environment variable,
// the process's priority class and affinity, the thread's priority, affinity and COM apartment,
// the free TLS slots, the mapped memory, the unhandled-exception filter, and the files in the
// host's folders. Empty where the module is linked in.
struct HeldValue {
    std::string what;   // "the current directory", "the environment variable PATH"
    std::string value;  // as it is said; for a folder its files' names, a line each
    bool folder = false;
    // A resource a loaded DLL or its runtime may hold (TLS slots, mapped memory), and must give
    // back at its unload.
    bool whileLoaded = false;
};

// Where a host keeps its files: its program's folder, the current one and the DLL's.
std::vector<std::string> HostFolders(const std::string& dllPath);
std::vector<HeldValue> ReadHeldState(const std::vector<std::string>& folders);

// A line for each value of `now` that is not as in `before`, "  WHAT: NOW WHEN, BEFORE before
// the DLL was loaded", or, for a folder, "  a file made in FOLDER WHEN: NAME"; none for a value
// `said` already holds as it is now, nor, while the DLL is `loaded`, for what it may hold then.
std::vector<std::string> HeldChanges(const std::vector<HeldValue>& before, const std::vector<HeldValue>& now,
                                     const char* when, bool loaded, const std::vector<HeldValue>& said = {});
