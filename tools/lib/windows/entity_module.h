#pragma once

#include <windows.h>

#include <string>

#include "tools/lib/windows/call_watch.h"

// The module as the host loads it: the DLL by its full path and its factory by decorated name.
class EntityModule {
public:
    using Factory = void*(__cdecl*)(char*);

    EntityModule() = default;
    ~EntityModule();
    EntityModule(const EntityModule&) = delete;
    EntityModule& operator=(const EntityModule&) = delete;

    // Loads exactly the file `name` names against the current folder, or without a name the
    // lensflare.dll beside the program. False, with why in problem(), when it is no DLL that
    // loads or it does not export the factory.
    bool Load(const char* name);
    // What Load does before it asks Windows to load the file: its full path, and whether its
    // headers are a 32-bit DLL's.
    bool Locate(const char* name);
    // The rest of Load, for the file Locate found: only the system's loader and the DLL's own
    // start-up code run.
    bool LoadLocated();
    // Frees the DLL; false when the system refuses.
    bool Unload();

    void* Create(char* argument = nullptr) const {
        const CallInProgress call("factory");
        return factory_(argument);
    }
    HMODULE handle() const { return handle_; }
    // The full path of the file asked for, loaded or not.
    const std::string& path() const { return path_; }
    const std::string& problem() const { return problem_; }
    // Whether the DLL's start-up code left the direction flag set, which the load then cleared.
    bool directionFlagAtLoad() const { return directionFlagAtLoad_; }
    // Whether the last problem was a file that could not be found or read, not what it holds.
    bool unreadable() const { return unreadable_; }

private:
    HMODULE handle_ = nullptr;
    Factory factory_ = nullptr;
    std::string path_;
    std::string problem_;
    bool unreadable_ = false;
    bool directionFlagAtLoad_ = false;
};
