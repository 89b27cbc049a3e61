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
