/*
 * Turns text and numbers into characters that all pass through Put, which sends each one either to
 * a caller's capture buffer or into a running hash and, when echo is on, an output buffer.
 * Captured text touches neither the hash nor the output. The hash is the same with echo on or off,
 * and buffered output reaches the system only when the buffer fills or Flush is called.
 */
#include "text_out.h"

#include "system.h"

void TextOut::CaptureInto(char* buffer, size_t capacity) {
    capture_ = buffer;
    captureCapacity_ = capacity;
    captured_ = 0;
}

size_t TextOut::Release() {
    // Put leaves the last byte free, so the terminator fits even after text was cut off; a
    // capacity of 0 writes nothing.
    if (captured_ < captureCapacity_) {
        capture_[captured_] = '\0';
    }
    capture_ = nullptr;
    return captured_;
}

void TextOut::Put(char c) {
    if (capture_ != nullptr) {
        // Text beyond the capacity is dropped silently: a buffer of 8 keeps 7 characters.
        if (captured_ + 1 < captureCapacity_) {
            capture_[captured_++] = c;
        }
        return;
    }
    hash_ = (hash_ ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    if (!echo_) {
        return;
    }
    if (length_ == kCapacity) {
        Flush();
    }
    buffer_[length_++] = c;
}

TextOut& TextOut::Text(const char* text) {
    for (; *text != '\0'; ++text) {
        Put(*text);
    }
    return *this;
}

TextOut& TextOut::Char(char c) {
    Put(c);
    return *this;
}

TextOut& TextOut::Unsigned(uint32_t value) {
    char digits[10];
    int count = 0;
    // Digits come out lowest first and are put in reverse. The loop runs at least once so that 0
    // prints as "0", and ten places hold 4294967295.
    do {
        digits[count++] = static_cast<char>('0' + value % 10u);
        value /= 10u;
    } while (value != 0u);
    while (count > 0) {
        Put(digits[--count]);
    }
    return *this;
}

TextOut& TextOut::Int(int32_t value) {
    if (value < 0) {
        Put('-');
        // Negating as unsigned keeps the lowest value defined: -2147483648 becomes 2147483648,
        // which int32_t cannot hold.
        return Unsigned(0u - static_cast<uint32_t>(value));
    }
    return Unsigned(static_cast<uint32_t>(value));
}

TextOut& TextOut::Hex(uint32_t value) {
    Text("0x");
    for (int shift = 28; shift >= 0; shift -= 4) {
        Put("0123456789abcdef"[(value >> shift) & 0xfu]);
    }
    return *this;
}

// Nine significant digits, found with the same double arithmetic in every build, so the text
// is the same wherever it is made; the bit pattern beside it is the exact value.
TextOut& TextOut::Decimal(float value) {
    uint32_t bits;
    __builtin_memcpy(&bits, &value, sizeof bits);
    if ((bits & 0x7f800000u) == 0x7f800000u) {
        if ((bits & 0x007fffffu) != 0u) {
            return Text("nan");
        }
        return Text(bits >> 31 ? "-inf" : "inf");
    }
    // The sign comes from the bit, not from a comparison, so negative zero prints as "-0".
    if (bits >> 31) {
        Put('-');
    }
    double v = static_cast<double>(value);
    if (v < 0.0) {
        v = -v;
    }
    if (v == 0.0) {
        return Text("0");
    }
    int exponent = 0;
    while (v >= 10.0) {
        v /= 10.0;
        ++exponent;
    }
    while (v < 1.0) {
        v *= 10.0;
        --exponent;
    }
    // With v from 1 up to 10 this gives nine digits, rounded. Rounding can reach 1000000000, ten
    // digits, which is brought back to nine with the exponent raised by one.
    int32_t mantissa = static_cast<int32_t>(v * 1e8 + 0.5);
    if (mantissa >= 1000000000) {
        mantissa /= 10;
        ++exponent;
    }
    char digits[9];
    for (int i = 8; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + mantissa % 10);
        mantissa /= 10;
    }
    int last = 8;
    while (last > 0 && digits[last] == '0') {
        --last;
    }
    // Exponents from -5 to 8 print without an 'e'. 0.00390625 has exponent -3 and digits 390625,
    // so two zeros follow "0."; 1500 has exponent 3 and digits 15, so two of the trimmed zeros are
    // printed again.
    if (exponent >= -5 && exponent < 9) {
        if (exponent < 0) {
            Text("0.");
            for (int i = -1; i > exponent; --i) {
                Put('0');
            }
            for (int i = 0; i <= last; ++i) {
                Put(digits[i]);
            }
            return *this;
        }
        for (int i = 0; i <= exponent; ++i) {
            Put(i <= 8 ? digits[i] : '0');
        }
        if (last > exponent) {
            Put('.');
            for (int i = exponent + 1; i <= last; ++i) {
                Put(digits[i]);
            }
        }
        return *this;
    }
    Put(digits[0]);
    if (last > 0) {
        Put('.');
        for (int i = 1; i <= last; ++i) {
            Put(digits[i]);
        }
    }
    Put('e');
    return Int(exponent);
}

TextOut& TextOut::Float(float value) {
    uint32_t bits;
    __builtin_memcpy(&bits, &value, sizeof bits);
    Decimal(value).Text(" (");
    return Hex(bits).Char(')');
}

void TextOut::EndLine() { Put('\n'); }

void TextOut::Flush() {
    if (length_ > 0) {
        sys::WriteOut(buffer_, length_);
        length_ = 0;
    }
}
