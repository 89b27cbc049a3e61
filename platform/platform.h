#pragma once

// The one place that knows the compiler and the target. Both builds are 32-bit and
// take only the compiler's own freestanding headers here.
#include <stddef.h>
#include <stdint.h>

static_assert(sizeof(void*) == 4, "the module's records are laid out for a 32-bit target");

// A constant in a section of its own, named `name`, in the DLL (the Microsoft ABI's builds), so
// that tools can find it in a built image; elsewhere with the other constants.
#if defined(_MSC_VER)
#define PLATFORM_OWN_SECTION(name) __attribute__((section(name)))
#else
#define PLATFORM_OWN_SECTION(name)
#endif

// A function the compiler must copy into each caller, and one it must keep out of line.
#define PLATFORM_ALWAYS_INLINE [[gnu::always_inline]] inline
#define PLATFORM_NOINLINE [[gnu::noinline]]

namespace platform {

// Bytes copied with no alignment assumed, as the compiler's own memcpy.
inline void CopyBytes(void* to, const void* from, size_t count) { __builtin_memcpy(to, from, count); }

// The same bits as another type of the same size.
template <typename To, typename From>
constexpr To BitCast(const From& value) {
    static_assert(sizeof(To) == sizeof(From), "the same size");
    return __builtin_bit_cast(To, value);
}

// The same address, which the compiler can no longer see through: what is read through it is
// read again from memory rather than taken from registers it would have to save across a call.
template <typename T>
inline const T* ForceReload(const T* address) {
    __asm__("" : "+r"(address));
    return address;
}

}  // namespace platform
