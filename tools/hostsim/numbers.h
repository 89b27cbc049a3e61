#pragma once

#include <stdint.h>

// Numbers in scene files. Integers are decimal with an optional sign, or 0x and hex digits
// taken as the 32-bit pattern. Floats are decimal (with an optional exponent), nan, inf, -inf,
// or 0x and eight hex digits for an exact bit pattern. Every build reads the same text as the
// same value.
bool ParseInt(const char* text, int32_t& value);
bool ParseFloat(const char* text, float& value);
