#pragma once

#include <stdint.h>

// The x87 control word of the calling thread, as a Direct3D 9 device leaves it (0x007f: 24-bit
// precision, every exception masked) or as a program starts (0x027f on Windows, 0x037f here).
constexpr uint16_t kX87Windows = 0x027f;
constexpr uint16_t kX87Direct3D9 = 0x007f;
constexpr uint16_t kX87Extended = 0x037f;

inline uint16_t X87ControlWord() {
    uint16_t word;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

inline void SetX87ControlWord(uint16_t word) { __asm__ volatile("fldcw %0" : : "m"(word)); }

// Sets the control word for the scope and puts the caller's back. The flags the program's own
// arithmetic raised are cleared first: they are not the host's, and a word that unmasks one
// would trap at the next x87 instruction.
class ScopedX87ControlWord {
public:
    explicit ScopedX87ControlWord(uint16_t word) : saved_(X87ControlWord()) {
        __asm__ volatile("fnclex");
        SetX87ControlWord(word);
    }
    ~ScopedX87ControlWord() { SetX87ControlWord(saved_); }
    ScopedX87ControlWord(const ScopedX87ControlWord&) = delete;
    ScopedX87ControlWord& operator=(const ScopedX87ControlWord&) = delete;

private:
    uint16_t saved_;
};

// The host's own code inside a callback from the module: keeps the x87 control word and flags
// the module handed over, works under the program's control word, where no raised flag can
// trap, and puts the word and flags back on return. The register stack (its top and tags) stays
// as it is then: a float result may already lie in st(0).
class HostCodeX87 {
public:
    explicit HostCodeX87(uint16_t programWord) {
        // fnstenv also masks every exception, so no flag the module left can trap before fldcw.
        __asm__ volatile("fnstenv %0\n\tfnclex" : "=m"(given_));
        SetX87ControlWord(programWord);
    }
    ~HostCodeX87() {
        Environment now;
        __asm__ volatile("fnstenv %0" : "=m"(now));
        given_.words[kStatusWord] = (given_.words[kStatusWord] & ~kStackTop) | (now.words[kStatusWord] & kStackTop);
        given_.words[kTagWord] = now.words[kTagWord];
        __asm__ volatile("fldenv %0" : : "m"(given_));
    }
    HostCodeX87(const HostCodeX87&) = delete;
    HostCodeX87& operator=(const HostCodeX87&) = delete;

private:
    // The protected-mode 32-bit layout of fnstenv: control, status and tag words, then where
    // the last instruction and operand were.
    struct Environment {
        uint32_t words[7];
    };
    static_assert(sizeof(Environment) == 28, "fnstenv stores 28 bytes in 32-bit mode");
    static constexpr int kStatusWord = 1;
    static constexpr int kTagWord = 2;
    static constexpr uint32_t kStackTop = 0x3800;
    Environment given_;
};
