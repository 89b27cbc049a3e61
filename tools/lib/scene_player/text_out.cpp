/*
 * Builds the trace from small chained writes. What is to be printed passes through Emit, which
 * puts it into a caller's buffer during a capture, or else into a running hash and, with echo on,
 * a buffer flushed to a stream. Beside that, a frame hash takes numbers by value and literals by
 * address, so quiet frames can be compared without formatting them.
 */
#include "tools/lib/scene_player/text_out.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "tools/lib/files/standard_text.h"

void TextOut::CaptureInto(char* buffer, size_t capacity) {
    capture_ = buffer;
    captureCapacity_ = capacity;
    captured_ = 0;
}

// The count leaves out the NUL. Emit keeps a place for it: a capacity of 8 holds 7 characters, and
// the rest is dropped.
size_t TextOut::Release() {
    if (captured_ < captureCapacity_) {
        capture_[captured_] = '\0';
    }
    capture_ = nullptr;
    return captured_;
}

// True tells the caller that nothing is printed and the digits need not be made.
bool TextOut::Number(uint32_t bits) {
    if (frameHashing_ && unhashed_ == 0) MixBits(bits);
    return quiet_;
}

void TextOut::Put(char c) {
    if (frameHashing_ && unhashed_ == 0) MixBits(static_cast<uint8_t>(c));
    if (!quiet_) Emit(c);
}

void TextOut::Emit(char c) {
    if (capture_ != nullptr) {
        if (captured_ + 1 < captureCapacity_) {
            capture_[captured_++] = c;
        }
        return;
    }
    // Text reaches this hash even with echo off, but captured text does not.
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
    // Every text a frame writes is one of the program's own literals: its address tells it.
    if (frameHashing_ && unhashed_ == 0) Number(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(text)));
    if (quiet_) return *this;
    for (; *text != '\0'; ++text) {
        Emit(*text);
    }
    return *this;
}

// A range may lie in a local buffer whose address says nothing, so its characters are hashed
// instead.
TextOut& TextOut::Text(const char* begin, const char* end) {
    for (; begin != end; ++begin) {
        Put(*begin);
    }
    return *this;
}

TextOut& TextOut::Char(char c) {
    Put(c);
    return *this;
}

TextOut& TextOut::Unsigned(uint32_t value) {
    if (Number(value)) return *this;
    // Until this goes out of scope the digits are kept out of the frame hash, which already has
    // the value.
    const Unhashed number(*this);
    char digits[16];
    return Text(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

TextOut& TextOut::Int(int32_t value) {
    if (Number(static_cast<uint32_t>(value))) return *this;
    const Unhashed number(*this);
    char digits[16];
    return Text(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

TextOut& TextOut::Hex(uint32_t value) {
    if (Number(value)) return *this;
    const Unhashed number(*this);
    char digits[16];
    std::snprintf(digits, sizeof digits, "0x%08x", static_cast<unsigned>(value));
    return Text(digits);
}

// Nine significant digits, correctly rounded by the standard library in every build, laid out
// without an exponent from 1e-5 to below 1e9; the bit pattern beside it is the exact value.
TextOut& TextOut::Decimal(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    if (Number(bits)) return *this;
    const Unhashed number(*this);
    if (std::isnan(value)) {
        return Text("nan");
    }
    if (std::isinf(value)) {
        return Text(value < 0.0f ? "-inf" : "inf");
    }
    // The sign bit is also set for negative zero, which comes out as "-0".
    if (std::signbit(value)) {
        Put('-');
        value = -value;
    }
    if (value == 0.0f) {
        return Text("0");
    }
    // d.dddddddde[+-]x: the nine digits, then the exponent.
    char scientific[32];
    const char* end =
        std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific, 8).ptr;
    char digits[9] = {scientific[0]};
    std::memcpy(digits + 1, scientific + 2, 8);
    int exponent = 0;
    const char* e = std::find(static_cast<const char*>(scientific), end, 'e');
    // from_chars takes a minus sign but no plus, so a plus is stepped over.
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
    int last = 8;
    while (last > 0 && digits[last] == '0') {
        --last;
    }
    // 1234.5 has exponent 3 and `last` 4: "1234", a point, "5". 0.03125 has exponent -2: "0.", one
    // zero, "3125".
    if (exponent >= -5 && exponent < 9) {
        if (exponent < 0) {
            Text("0.");
            for (int i = -1; i > exponent; --i) {
                Put('0');
            }
            return Text(digits, digits + last + 1);
        }
        Text(digits, digits + exponent + 1);
        if (last > exponent) {
            Put('.');
            Text(digits + exponent + 1, digits + last + 1);
        }
        return *this;
    }
    Put(digits[0]);
    if (last > 0) {
        Put('.');
        Text(digits + 1, digits + last + 1);
    }
    Put('e');
    return Int(exponent);
}

TextOut& TextOut::Float(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Decimal(value).Text(" (");
    return Hex(bits).Char(')');
}

void TextOut::EndLine() {
    Put('\n');
    if (flushEachLine_ && capture_ == nullptr && !quiet_) Flush();
}

bool TextOut::Flush() {
    if (length_ > 0 && !failed_) {
        // Cleared so that an older error is not reported as this one's reason.
        errno = 0;
        if (!WriteText(stream_, buffer_, length_) || std::fflush(stream_) != 0) {
            failed_ = true;
            failure_ = errno != 0 ? std::strerror(errno) : "a write failed";
        }
    }
    // Emptied after a failure too, so Emit never runs past the buffer's end.
    length_ = 0;
    return !failed_;
}
