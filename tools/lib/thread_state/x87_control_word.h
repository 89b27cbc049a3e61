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

// The protected-mode 32-bit layout of fnstenv: control, status and tag words, then where the
// last instruction and operand were.
struct X87Environment {
    uint32_t words[7];
    static constexpr int kStatusWord = 1;
    static constexpr int kTagWord = 2;
    static constexpr uint32_t kStackTop = 0x3800;
};
static_assert(sizeof(X87Environment) == 28, "fnstenv stores 28 bytes in 32-bit mode");

// Two bits a register, 11 for an empty one: a caller finds the register stack empty on every
// return but that of a function whose result is a float.
constexpr uint16_t kX87StackEmpty = 0xffff;

// The tag word; fnstenv masks every exception, so the environment is put back as it was.
inline uint16_t X87TagWord() {
    X87Environment environment;
    __asm__ volatile("fnstenv %0\n\tfldenv %0" : "+m"(environment));
    return static_cast<uint16_t>(environment.words[X87Environment::kTagWord]);
}

// The values on the register stack, from the tag word.
inline int X87StackDepth(uint16_t tags) {
    int depth = 0;
    for (int i = 0; i < 8; ++i) depth += ((tags >> (2 * i)) & 3) != 3 ? 1 : 0;
    return depth;
}

// The six exception flags of the status word (invalid, denormal, zero divide, overflow,
// underflow, precision): sticky, as the host's own arithmetic left them.
constexpr uint16_t kX87ExceptionFlags = 0x003f;

inline uint16_t X87StatusFlags() {
    uint16_t status;
    __asm__ volatile("fnstsw %0" : "=m"(status));
    return static_cast<uint16_t>(status & kX87ExceptionFlags);
}

// Empties the register stack, keeping the control word and the flags.
inline void EmptyX87Stack() {
    X87Environment environment;
    __asm__ volatile("fnstenv %0" : "=m"(environment));
    environment.words[X87Environment::kTagWord] = 0xffff0000u | kX87StackEmpty;
    environment.words[X87Environment::kStatusWord] &= ~X87Environment::kStackTop;
    __asm__ volatile("fldenv %0" : : "m"(environment));
}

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
        X87Environment now;
        __asm__ volatile("fnstenv %0" : "=m"(now));
        constexpr uint32_t kTop = X87Environment::kStackTop;
        uint32_t* words = given_.words;
        words[X87Environment::kStatusWord] =
            (words[X87Environment::kStatusWord] & ~kTop) | (now.words[X87Environment::kStatusWord] & kTop);
        words[X87Environment::kTagWord] = now.words[X87Environment::kTagWord];
        __asm__ volatile("fldenv %0" : : "m"(given_));
    }
    HostCodeX87(const HostCodeX87&) = delete;
    HostCodeX87& operator=(const HostCodeX87&) = delete;

private:
    X87Environment given_;
};
