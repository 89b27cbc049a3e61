#pragma once

#include <cstdint>

// The promises of the thiscall convention to the caller that a call into the entity can break,
// a bit each: ebx, esi, edi and ebp as they were, and the stack pointer where the callee's
// popping of its arguments leaves it.
namespace call_breach {

constexpr uint32_t kEbx = 1;
constexpr uint32_t kEsi = 2;
constexpr uint32_t kEdi = 4;
constexpr uint32_t kEbp = 8;
constexpr uint32_t kStackPointer = 16;

}  // namespace call_breach
