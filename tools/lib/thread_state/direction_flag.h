#pragma once

#include <stdint.h>

// The direction flag of EFLAGS, which the calling convention has clear on every call and
// return: a callee that leaves it set makes the caller's string instructions run backwards.
constexpr uint32_t kDirectionFlag = 0x400;

inline bool DirectionFlagSet() {
    uint32_t flags;
    __asm__ volatile("pushfl\n\tpopl %0" : "=r"(flags));
    return (flags & kDirectionFlag) != 0;
}

inline void ClearDirectionFlag() { __asm__ volatile("cld"); }

// The alignment-check flag: set, with the system's consent, every unaligned access the host
// makes afterwards faults.
constexpr uint32_t kAlignmentCheckFlag = 0x40000;

inline bool AlignmentCheckSet() {
    uint32_t flags;
    __asm__ volatile("pushfl\n\tpopl %0" : "=r"(flags));
    return (flags & kAlignmentCheckFlag) != 0;
}

inline void ClearAlignmentCheck() {
    __asm__ volatile("pushfl\n\tandl %0, (%%esp)\n\tpopfl" : : "i"(~kAlignmentCheckFlag) : "cc", "memory");
}
