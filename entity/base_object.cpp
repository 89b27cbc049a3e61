/*
 * Supplies the defaults that entity classes inherit and override: Init answers 1, and the others
 * that return a value answer 0.
 */
#include "entity/base_object.h"

#include "platform/heap.h"

BaseObject::~BaseObject() = default;
int32_t BaseObject::Init(Host*) { return 1; }
int32_t BaseObject::Operation2(int32_t) { return 0; }
int32_t BaseObject::SetTimeStep(uint32_t) { return 0; }
int32_t BaseObject::Render(int32_t, int32_t) { return 0; }
int32_t BaseObject::OnCommand(int32_t, int32_t, int32_t) { return 0; }
int32_t BaseObject::OnMessage(Message*) { return 0; }
int32_t BaseObject::Operation7(int32_t) { return 0; }
int32_t BaseObject::Operation8(int32_t, int32_t) { return 0; }
void BaseObject::Operation9(int32_t) {}
void BaseObject::Operation10(int32_t, int32_t) {}

// Because the destructor is virtual, deleting through a base pointer also ends here.
void BaseObject::operator delete(void* memory) noexcept { platform::HeapRelease(memory); }
