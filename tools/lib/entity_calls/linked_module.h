#pragma once

#include <stdint.h>

class Host;
class Renderer;
struct FlareElement;
struct Message;

// The module compiled into the program, called directly: what the native build plays, and
// the reference the Windows build holds a DLL to.
namespace linked_module {

void* Create();
int32_t Init(void* entity, Host* host);
int32_t SetTimeStep(void* entity, uint32_t milliseconds);
int32_t Render(void* entity);
int32_t OnCommand(void* entity, int32_t id, int32_t a, int32_t b);
int32_t OnMessage(void* entity, Message* message);
int32_t SetParam(void* entity, int32_t index, float value);
int32_t SetParams(void* entity, const uint32_t (&values)[6]);
void Destroy(void* entity);
bool HoldsLensFlareFields(const void* entity, const Host* host, const Renderer* renderer, const int32_t* textures);
void ReadElements(const void* entity, FlareElement* rows);
void WriteElements(void* entity, const FlareElement* rows);

}  // namespace linked_module
