#pragma once
// The memory functions of platform/freestanding/memory_functions.cpp, and the one declaration
// stb_image_write names in code the page never calls.
#include <stddef.h>

extern "C" {
void* memcpy(void* destination, const void* source, size_t count);
void* memset(void* destination, int value, size_t count);
int memcmp(const void* a, const void* b, size_t count);
int sprintf(char* out, const char* format, ...);
}
