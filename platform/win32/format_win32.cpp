/*
 * Writes one integer into a fixed-size name buffer through the system's wsprintfA.
 */
#include "platform/format.h"
#include "platform/win32/system_imports.h"

namespace platform {

int32_t FormatName(char (&buffer)[kNameBufferSize], const char* format, int32_t value) {
    return wsprintfA(buffer, format, value);
}

}  // namespace platform
