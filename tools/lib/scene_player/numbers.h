#pragma once

#include <stdint.h>

// Numbers in scene files. Integers are decimal with an optional sign, or 0x and hex digits
// taken as the 32-bit pattern. Floats beyond the float range are infinities or zeros of their
// sign. Floats are decimal (with an optional exponent), nan, inf, -inf,
// or 0x and eight hex digits for an exact bit pattern. Every build reads the same text as the
// same value.
bool ParseInt(const char* text, int32_t& value);
// The integer as written: a decimal's value, or a 0x pattern's unsigned value. ParseInt takes
// those from -2^31 to 2^32 - 1 as 32-bit patterns; anything beyond is no number here.
bool ParseInteger(const char* text, int64_t& value);
bool ParseFloat(const char* text, float& value);
