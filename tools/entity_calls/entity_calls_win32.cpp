/*
 * Loads the DLL and works its entity from outside: operations go by their slot in the entity's
 * table, the element rows by their byte offset in the object. LoadModule has to succeed before
 * Create, since both use the one module kept here.
 */
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>

#include "entity_calls.h"
#include "flare_elements_of.h"
#include "tools/windows/entity_module.h"
#include "tools/windows/entity_slots.h"

namespace entity_calls {
namespace {

EntityModule module;
// Written only when a load fails; a later success leaves the old text, so it means something only
// after LoadModule returned false.
char loadProblem[160] = "";

}  // namespace

bool LoadModule(const char* dllPath) {
    // The trace must be byte for byte the native one: no carriage returns before line ends.
    _setmode(_fileno(stdout), _O_BINARY);
    // Looked at before loading, so that a missing file and a folder each get words of their own
    // instead of an error number.
    const DWORD attributes = GetFileAttributesA(dllPath);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        std::snprintf(loadProblem, sizeof loadProblem, "no such file");
        return false;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        std::snprintf(loadProblem, sizeof loadProblem, "is a folder, not a DLL");
        return false;
    }
    // A file that is no DLL is answered here, not by a dialog box.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    if (module.Load(dllPath)) {
        return true;
    }
    // Tells two failures of Load apart: with no handle Windows refused the file, with one the DLL
    // loaded but its factory was not found.
    if (module.handle() == nullptr) {
        std::snprintf(loadProblem, sizeof loadProblem, "is not a DLL that Windows can load (error %lu)",
                      static_cast<unsigned long>(GetLastError()));
    } else {
        std::snprintf(loadProblem, sizeof loadProblem, "has no factory %s", kFactoryName);
    }
    return false;
}

const char* LoadProblem() { return loadProblem; }
bool LoadsDlls() { return true; }

void* Create() { return module.Create(); }
int32_t Init(void* entity, Host* host) { return CallSlot<int32_t>(entity, slot::kInit, host); }
int32_t SetTimeStep(void* entity, uint32_t milliseconds) {
    return CallSlot<int32_t>(entity, slot::kSetTimeStep, milliseconds);
}
int32_t Render(void* entity) { return CallSlot<int32_t>(entity, slot::kRender, 0, 0); }
int32_t OnCommand(void* entity, int32_t id, int32_t a, int32_t b) {
    return CallSlot<int32_t>(entity, slot::kOnCommand, id, a, b);
}
int32_t OnMessage(void* entity, Message* message) { return CallSlot<int32_t>(entity, slot::kOnMessage, message); }
int32_t SetParam(void* entity, int32_t index, float value) {
    return CallSlot<int32_t>(entity, slot::kSetParam, index, value);
}
// The reference to an array of six lets the compiler refuse an array of another length.
int32_t SetParams(void* entity, const uint32_t (&v)[6]) {
    return CallSlot<int32_t>(entity, slot::kSetParams, v[0], v[1], v[2], v[3], v[4], v[5]);
}
void Destroy(void* entity) { DestroyEntity(entity); }
void ReadElements(const void* entity, FlareElement* rows) {
    // A raw copy, right only while FlareElement and field::kElements match the DLL's own layout.
    std::memcpy(rows, static_cast<const char*>(entity) + field::kElements, sizeof(FlareElement) * kFlareElementCount);
}
void WriteElements(void* entity, const ElementTable& table) {
    FlareElement elements[kFlareElementCount];
    FlareElementsOf(table, elements);
    std::memcpy(static_cast<char*>(entity) + field::kElements, elements, sizeof elements);
}

}  // namespace entity_calls
