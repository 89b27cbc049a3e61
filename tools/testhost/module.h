#pragma once

#include "entity_slots.h"

// The DLL under test, loaded as the host loads it, and its factory found by decorated name.
using CreateEntityFunction = void*(__cdecl*)(char*);

struct LoadedModule {
    void* handle;
    CreateEntityFunction createEntity;
};

// Destroys an entity as the host does: position 0 with the flag that frees its memory.
void DestroyEntity(void* entity);
