#pragma once

#include <cstdint>

#include "tools/lib/thread_state/call_breaches.h"

// A call into the entity as the host makes it, by thiscall, that also checks the convention's
// promises to the caller; each broken one is a bit of call_breaches.h left behind.
// Calls `function` with `object` in ecx and `count` 32-bit words on the stack; its result, from
// eax. The caller's registers and stack are put back whatever the callee did.
extern "C" uint32_t CheckedThiscall(const void* function, void* object, const uint32_t* words, uint32_t count);
// What the last CheckedThiscall found broken, as call_breach bits; 0 when nothing.
extern "C" uint32_t checkedCallBreaches;
