#pragma once

// The one place that knows the compiler and the target. Both builds are 32-bit and
// take only the compiler's own freestanding headers here.
#include <stddef.h>
#include <stdint.h>

static_assert(sizeof(void*) == 4, "the module's records are laid out for a 32-bit target");
