/*
 * Turns the text of a number into an int32_t or a float, accepting it only when the whole text is
 * used up. Both parsers try the hex pattern first, then take off the sign themselves, because
 * from_chars does not accept a plus, and apply a minus at the end. On false, the caller should not
 * use `value`.
 */
#include "numbers.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace {

// "0x" and one to eight hex digits: a 32-bit pattern.
bool ParseHex(const char* text, uint32_t& bits) {
    // The second character is read only after a '0', so empty text is handled too.
    if (text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) {
        return false;
    }
    const char* digits = text + 2;
    const char* end = digits + std::strlen(digits);
    if (end == digits || end - digits > 8) {
        return false;
    }
    const auto [stop, error] = std::from_chars(digits, end, bits, 16);
    return error == std::errc() && stop == end;
}

const char* WithoutPlus(const char* text) { return *text == '+' ? text + 1 : text; }

}  // namespace

bool ParseInt(const char* text, int32_t& value) {
    uint32_t bits;
    if (ParseHex(text, bits)) {
        value = static_cast<int32_t>(bits);
        return true;
    }
    // Decimal, wrapping into 32 bits as the host's own integers do.
    const bool negative = *text == '-';
    const char* digits = negative ? text + 1 : WithoutPlus(text);
    const char* end = digits + std::strlen(digits);
    uint64_t magnitude = 0;
    const auto [stop, error] = std::from_chars(digits, end, magnitude);
    if (error != std::errc() || stop != end) {
        return false;
    }
    // Keeps the low 32 bits, so 4294967295 reads as -1 and -4294967295 as 1. A number too large
    // for 64 bits was already refused above.
    const uint32_t low = static_cast<uint32_t>(magnitude);
    value = static_cast<int32_t>(negative ? 0u - low : low);
    return true;
}

bool ParseFloat(const char* text, float& value) {
    uint32_t bits;
    if (ParseHex(text, bits)) {
        std::memcpy(&value, &bits, sizeof value);
        return true;
    }
    const bool negative = *text == '-';
    const char* number = negative ? text + 1 : WithoutPlus(text);
    if (std::strcmp(number, "nan") == 0) {
        value = negative ? -std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::quiet_NaN();
        return true;
    }
    if (std::strcmp(number, "inf") == 0) {
        value = negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
        return true;
    }
    const char* end = number + std::strlen(number);
    // from_chars would accept a minus of its own, and --1 would then read as 1.
    if (end == number || *number == '-') {
        return false;
    }
    const auto [stop, error] = std::from_chars(number, end, value, std::chars_format::general);
    if (stop != end) {
        return false;
    }
    if (error == std::errc::result_out_of_range) {
        // Beyond the float range: infinity for large magnitudes, zero for small ones.
        double wide = 0.0;
        std::from_chars(number, end, wide, std::chars_format::general);
        value = wide > 1.0 ? std::numeric_limits<float>::infinity() : 0.0f;
    } else if (error != std::errc()) {
        return false;
    }
    if (negative) {
        // Negating last gives -0 its sign bit.
        value = -value;
    }
    return true;
}
