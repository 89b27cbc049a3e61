#pragma once

#include "platform/platform.h"

namespace platform {

constexpr size_t kNameBufferSize = 256;

// Formats one integer into a name through a printf-style format with a single %d, as the
// system's wsprintfA does. Returns the number of characters written, without the terminator.
int32_t FormatName(char (&buffer)[kNameBufferSize], const char* format, int32_t value);

}  // namespace platform
