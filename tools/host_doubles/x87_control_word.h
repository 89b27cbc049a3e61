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

// Sets the control word for the scope and puts the caller's back.
class ScopedX87ControlWord {
public:
    explicit ScopedX87ControlWord(uint16_t word) : saved_(X87ControlWord()) { SetX87ControlWord(word); }
    ~ScopedX87ControlWord() { SetX87ControlWord(saved_); }
    ScopedX87ControlWord(const ScopedX87ControlWord&) = delete;
    ScopedX87ControlWord& operator=(const ScopedX87ControlWord&) = delete;

private:
    uint16_t saved_;
};
