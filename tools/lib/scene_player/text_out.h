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
    // A frame's own hash, to tell frames apart without writing them: from BeginFrameHash to
    // EndFrameHash every character goes into it, every number as its bits and every text as
    // its address (a literal's, the same each time). While quiet, nothing else is written,
    // captured or hashed, and numbers are not laid out.
    void BeginFrameHash() {
        frameHash_ = kFrameHashStart;
        frameHashing_ = true;
    }
    uint32_t EndFrameHash() {
        frameHashing_ = false;
        return frameHash_;
    }
    void SetQuiet(bool quiet) { quiet_ = quiet; }
    bool Quiet() const { return quiet_; }
    // A value put into the frame's hash as it stands, while one is taken.
    void Mix(uint32_t bits) {
        if (frameHashing_) MixBits(bits);
    }
    // Text written in its scope stays out of the frame's hash: what a value already Mixed says.
    class Unhashed {
    public:
        explicit Unhashed(TextOut& out) : out_(out) { ++out_.unhashed_; }
        ~Unhashed() { --out_.unhashed_; }
        Unhashed(const Unhashed&) = delete;
        Unhashed& operator=(const Unhashed&) = delete;

    private:
        TextOut& out_;
    };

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
    static constexpr uint32_t kFrameHashStart = 2166136261u;
    void Put(char c);
    void Emit(char c);
    // A word at a time: a frame mixes some thirty values, sixteen million times over.
    void MixBits(uint32_t bits) {
        frameHash_ = (frameHash_ ^ bits) * 0x9e3779b1u;
        frameHash_ ^= frameHash_ >> 16;
    }
    // True when the number, hashed into a frame's hash, is not to be laid out.
    bool Number(uint32_t bits);
    int unhashed_ = 0;
    bool frameHashing_ = false;
    bool quiet_ = false;
    uint32_t frameHash_ = kFrameHashStart;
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
