#include "numbers.h"

namespace {

bool SameText(const char* a, const char* b) {
    for (; *a != '\0' && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

bool ParseHex(const char* text, uint32_t& bits) {
    if (text[0] != '0' || (text[1] != 'x' && text[1] != 'X') || text[2] == '\0') {
        return false;
    }
    bits = 0;
    int digits = 0;
    for (const char* p = text + 2; *p != '\0'; ++p, ++digits) {
        const char c = *p;
        uint32_t digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<uint32_t>(c - 'A' + 10);
        } else {
            return false;
        }
        bits = (bits << 4) | digit;
    }
    return digits <= 8;
}

}  // namespace

bool ParseInt(const char* text, int32_t& value) {
    uint32_t bits;
    if (ParseHex(text, bits)) {
        value = static_cast<int32_t>(bits);
        return true;
    }
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') {
        ++text;
    }
    if (*text == '\0') {
        return false;
    }
    uint32_t magnitude = 0;
    for (; *text != '\0'; ++text) {
        if (*text < '0' || *text > '9') {
            return false;
        }
        magnitude = magnitude * 10u + static_cast<uint32_t>(*text - '0');
    }
    value = static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
    return true;
}

bool ParseFloat(const char* text, float& value) {
    uint32_t bits;
    if (ParseHex(text, bits)) {
        __builtin_memcpy(&value, &bits, sizeof value);
        return true;
    }
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') {
        ++text;
    }
    if (SameText(text, "nan")) {
        bits = 0x7fc00000u | (negative ? 0x80000000u : 0u);
        __builtin_memcpy(&value, &bits, sizeof value);
        return true;
    }
    if (SameText(text, "inf")) {
        value = negative ? -__builtin_inff() : __builtin_inff();
        return true;
    }
    // Up to nine significant digits as an integer, then scaled by powers of ten in double.
    int32_t mantissa = 0;
    int significant = 0;
    int exponent = 0;
    bool anyDigit = false;
    bool fraction = false;
    for (; *text != '\0' && *text != 'e' && *text != 'E'; ++text) {
        if (*text == '.' && !fraction) {
            fraction = true;
            continue;
        }
        if (*text < '0' || *text > '9') {
            return false;
        }
        anyDigit = true;
        if (significant < 9) {
            mantissa = mantissa * 10 + (*text - '0');
            if (mantissa != 0) {
                ++significant;
            }
            if (fraction) {
                --exponent;
            }
        } else if (!fraction) {
            ++exponent;
        }
    }
    if (!anyDigit) {
        return false;
    }
    if (*text == 'e' || *text == 'E') {
        int32_t power;
        if (!ParseInt(text + 1, power) || power < -400 || power > 400) {
            return false;
        }
        exponent += power;
    }
    double v = static_cast<double>(mantissa);
    for (; exponent > 0; --exponent) {
        v *= 10.0;
    }
    for (; exponent < 0; ++exponent) {
        v /= 10.0;
    }
    value = static_cast<float>(negative ? -v : v);
    return true;
}
