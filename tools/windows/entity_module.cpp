#include "tools/windows/entity_module.h"

#include "tools/windows/entity_slots.h"

EntityModule::~EntityModule() { Unload(); }

bool EntityModule::Load(const char* path) {
    handle_ = LoadLibraryA(path);
    if (handle_ == nullptr) {
        return false;
    }
    factory_ = reinterpret_cast<Factory>(reinterpret_cast<void*>(GetProcAddress(handle_, kFactoryName)));
    return factory_ != nullptr;
}

bool EntityModule::Unload() {
    if (handle_ == nullptr) {
        return true;
    }
    const bool freed = FreeLibrary(handle_) != 0;
    // Cleared even when the system refuses, so a second Unload answers true and the destructor
    // does not free the same handle again.
    handle_ = nullptr;
    factory_ = nullptr;
    return freed;
}
