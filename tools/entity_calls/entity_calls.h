#pragma once

#include <stdint.h>

class Host;
struct ElementTable;
struct FlareElement;
struct Message;

// The entity as the host holds it: an opaque object made by the module's factory and worked
// only through its operations. The native build calls the linked module; the Windows build
// loads the DLL and calls the operations by their position in the entity's table.
namespace entity_calls {

// False when the module cannot be loaded or has no factory, with why in LoadProblem(). The
// Windows build also sets its standard output to write line ends as they are.
bool LoadModule(const char* dllPath);
// True for the build that loads the module from a DLL, false for the one linked with it.
bool LoadsDlls();
// What was wrong with the last module that did not load: "no such file", "is not a DLL that
// Windows can load (error N)", "has no factory ...".
const char* LoadProblem();

void* Create();
int32_t Init(void* entity, Host* host);
int32_t SetTimeStep(void* entity, uint32_t milliseconds);
int32_t Render(void* entity);
int32_t OnCommand(void* entity, int32_t id, int32_t a, int32_t b);
int32_t OnMessage(void* entity, Message* message);
int32_t SetParam(void* entity, int32_t index, float value);
int32_t SetParams(void* entity, const uint32_t (&values)[6]);
void Destroy(void* entity);

// Writes `table` into the entity's copy of the element table, the one its drawing pass reads.
void WriteElements(void* entity, const ElementTable& table);
// The entity's copy of the element table, all 17 rows.
void ReadElements(const void* entity, FlareElement* rows);

}  // namespace entity_calls
