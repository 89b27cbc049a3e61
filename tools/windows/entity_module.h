#pragma once

#include <windows.h>

// The module as the host loads it: the DLL by path and its factory by decorated name.
class EntityModule {
public:
    using Factory = void*(__cdecl*)(char*);

    EntityModule() = default;
    ~EntityModule();
    EntityModule(const EntityModule&) = delete;
    EntityModule& operator=(const EntityModule&) = delete;

    // False when the DLL does not load or does not export the factory.
    bool Load(const char* path);
    // Frees the DLL; false when the system refuses.
    bool Unload();

    void* Create(char* argument = nullptr) const { return factory_(argument); }
    HMODULE handle() const { return handle_; }

private:
    HMODULE handle_ = nullptr;
    Factory factory_ = nullptr;
};
