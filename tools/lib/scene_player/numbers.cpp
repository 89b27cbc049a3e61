/*
 * Turns scene text into integers and floats with std::from_chars, which does not depend on the
 * locale, and accepts a text only when it is used up to its last character. ParseInteger and
 * ParseFloat both try ParseHex first, so a 0x pattern never reaches their handling of signs.
 * ParseInt narrows what ParseInteger has read to 32 bits.
 */
#include "tools/lib/scene_player/numbers.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace {

// "0x" and one to eight hex digits: a 32-bit pattern.
bool ParseHex(const char* text, uint32_t& bits) {
    if (text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) {
        return false;
    }
    const char* digits = text + 2;
    const char* end = digits + std::strlen(digits);
    // Refuses a bare "0x" and anything over eight digits, leading zeros included.
    if (end == digits || end - digits > 8) {
        return false;
    }
    const auto [stop, error] = std::from_chars(digits, end, bits, 16);
    return error == std::errc() && stop == end;
}

const char* WithoutPlus(const char* text) { return *text == '+' ? text + 1 : text; }

}  // namespace

bool ParseInteger(const char* text, int64_t& value) {
    uint32_t bits;
    if (ParseHex(text, bits)) {
        value = bits;
        return true;
    }
    const bool negative = *text == '-';
    const char* digits = negative ? text + 1 : WithoutPlus(text);
    const char* end = digits + std::strlen(digits);
    uint64_t magnitude = 0;
    const auto [stop, error] = std::from_chars(digits, end, magnitude);
    // The bound of 2^62 keeps the magnitude well inside int64_t, so the cast and the negation
    // below cannot overflow. The sign tests refuse a second sign, as in "+-5".
    if (error != std::errc() || stop != end || end == digits || *digits == '-' || *digits == '+' ||
        magnitude > (uint64_t{1} << 62)) {
        return false;
    }
    value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

bool ParseInt(const char* text, int32_t& value) {
    int64_t wide;
    if (!ParseInteger(text, wide) || wide < INT32_MIN || wide > int64_t{UINT32_MAX}) {
        return false;
    }
    // Keeps the low 32 bits, so 4294967295 and -1 both give -1, and 2147483648 gives INT32_MIN.
    value = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wide)));
    return true;
}

bool ParseFloat(const char* text, float& value) {
    uint32_t bits;
    if (ParseHex(text, bits)) {
        // Copies the bits instead of converting the number: 0x3f800000 gives 1.0, not 1065353216.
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
    // from_chars would accept a minus itself, so without this test "--1" would be read as 1.
    if (end == number || *number == '-') {
        return false;
    }
    const auto [stop, error] = std::from_chars(number, end, value, std::chars_format::general);
    if (stop != end) {
        return false;
    }
    if (error == std::errc::result_out_of_range) {
        // Beyond the float range: infinity for large magnitudes, zero for small ones; a decimal
        // beyond even a double's is small when its exponent is negative.
        double wide = 0.0;
        // The double only decides the direction: "1e39" reads as a large double and gives
        // infinity, "1e-50" is below 1 and gives zero. "1e-400" is out of range here too, and the
        // minus after its "e" makes it zero.
        const auto widened = std::from_chars(number, end, wide, std::chars_format::general);
        const char* exponent = std::strpbrk(number, "eE");
        const bool small = widened.ec == std::errc() ? wide < 1.0 : exponent != nullptr && exponent[1] == '-';
        value = small ? 0.0f : std::numeric_limits<float>::infinity();
    } else if (error != std::errc()) {
        return false;
    }
    // The sign comes last so that it also reaches the replaced values: "-1e39" gives -infinity and
    // "-1e-50" gives -0.
    if (negative) {
        value = -value;
    }
    return true;
}
