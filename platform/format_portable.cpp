/*
 * Expands %d and %% from a format into a fixed buffer, copying other characters as they are and
 * cutting the result off when the buffer is full.
 */
#include "platform/format.h"

namespace platform {
namespace {

// Writes the decimal digits of value at out, returns how many were written.
size_t WriteDecimal(char* out, size_t room, int32_t value) {
    char digits[11];
    size_t count = 0;
    // Negating as unsigned keeps INT32_MIN defined: its magnitude, 2147483648, fits in 32 unsigned
    // bits.
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude != 0u);
    size_t written = 0;
    if (value < 0 && written < room) {
        out[written++] = '-';
    }
    // Digits were gathered lowest first, so 120 sits as 0, 2, 1 and is copied out backwards.
    while (count > 0 && written < room) {
        out[written++] = digits[--count];
    }
    return written;
}

}  // namespace

int32_t FormatName(char (&buffer)[kNameBufferSize], const char* format, int32_t value) {
    // One byte is held back for the terminator, so length never passes 255.
    const size_t room = kNameBufferSize - 1;
    size_t length = 0;
    for (const char* p = format; *p != '\0' && length < room; ++p) {
        if (p[0] == '%' && p[1] == 'd') {
            length += WriteDecimal(buffer + length, room - length, value);
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            buffer[length++] = '%';
            ++p;
        } else {
            buffer[length++] = *p;
        }
    }
    buffer[length] = '\0';
    return static_cast<int32_t>(length);
}

}  // namespace platform
