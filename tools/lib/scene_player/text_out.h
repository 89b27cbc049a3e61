#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "tools/lib/files/standard_output.h"

// Collects the trace line by line. Lines go to standard output, or only into a running hash
// when many scenes are compared by their hashes.
class TextOut {
public:
    void SetEcho(bool echo) { echo_ = echo; }
    // Where lines go in place of standard output.
    void SetStream(FILE* stream) { stream_ = stream; }
    // Writes each line to standard output as it ends, so that a reader sees how far it got.
    void SetFlushEachLine(bool each) { flushEachLine_ = each; }
    // Sends the text into buffer instead of standard output, until Release.
    void CaptureInto(char* buffer, size_t capacity);
    size_t Release();
    void ResetHash() { hash_ = kHashStart; }
    uint64_t Hash() const { return hash_; }

    TextOut& Text(const char* text);
    TextOut& Text(const char* begin, const char* end);
    TextOut& Char(char c);
    TextOut& Int(int32_t value);
    TextOut& Unsigned(uint32_t value);
    TextOut& Hex(uint32_t value);  // 0x and eight digits
    // A float as a decimal and as its exact bit pattern: "640 (0x44200000)".
    TextOut& Float(float value);
    TextOut& Decimal(float value);
    void EndLine();
    // Writes what is buffered to standard output; false, then and from then on, when a write
    // failed.
    bool Flush();
    bool Failed() const { return failed_; }
    // Why the write failed: "No space left on device".
    const char* Failure() const { return failure_; }

private:
    static constexpr uint64_t kHashStart = 14695981039346656037ull;
    static constexpr size_t kCapacity = 1 << 16;
    void Put(char c);
    char buffer_[kCapacity] = {};
    size_t length_ = 0;
    bool echo_ = true;
    bool flushEachLine_ = false;
    char* capture_ = nullptr;
    size_t captureCapacity_ = 0;
    size_t captured_ = 0;
    uint64_t hash_ = kHashStart;
    bool failed_ = false;
    const char* failure_ = "";
    FILE* stream_ = stdout;
};
