#pragma once

// The one place that knows the compiler and the target. Both builds are 32-bit and
// take only the compiler's own freestanding headers here.
#include <stddef.h>
#include <stdint.h>

static_assert(sizeof(void*) == 4, "the module's records are laid out for a 32-bit target");

// Where the built-in element table lies: in the DLL (the Microsoft ABI's builds) a read-only
// section of its own, which holds the table's rows and nothing else, so that tools can find and
// replace them in a built image; elsewhere with the other constants.
#if defined(_MSC_VER)
#define PLATFORM_ELEMENT_TABLE_SECTION __attribute__((section(".flare")))
#else
#define PLATFORM_ELEMENT_TABLE_SECTION
#endif

namespace platform {

// The same address, which the compiler can no longer see through: what is read through it is
// read again from memory rather than taken from registers it would have to save across a call.
template <typename T>
inline const T* Opaque(const T* address) {
    __asm__("" : "+r"(address));
    return address;
}

}  // namespace platform
