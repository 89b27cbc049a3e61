#pragma once
// The little of the C library's stdlib.h that stb_image_write uses, for the page's module,
// which has no C library; its allocations go to the module's heap (png_file.cpp).
#include <stddef.h>

static inline int abs(int value) { return value < 0 ? -value : value; }
