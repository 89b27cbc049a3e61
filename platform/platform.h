#pragma once

// The one place that knows the compiler and the target. Both builds are 32-bit and
// take only the compiler's own freestanding headers here.
#include <stddef.h>
#include <stdint.h>

static_assert(sizeof(void*) == 4, "the module's records are laid out for a 32-bit target");

namespace platform {

// The same address, which the compiler can no longer see through: what is read through it is
// read again from memory rather than taken from registers it would have to save across a call.
template <typename T>
inline const T* Opaque(const T* address) {
    __asm__("" : "+r"(address));
    return address;
}

}  // namespace platform
