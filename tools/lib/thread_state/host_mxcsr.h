#pragma once

#include "platform/mxcsr.h"

// MXCSR values a host thread may hold: each exception unmasked alone (invalid, denormal,
// divide-by-zero, overflow, underflow, precision) and all at once, flush-to-zero with
// denormals-are-zero, each rounding mode but the nearest, every flag already raised, and
// flush-to-zero, denormals-are-zero, rounding toward zero and no mask together.
constexpr uint32_t kHostMxcsrs[] = {0x1f00, 0x1e80, 0x1d80, 0x1b80, 0x1780, 0x0f80, 0x0000,
                                    0x9fc0, 0x3f80, 0x5f80, 0x7f80, 0x1fbf, 0xe040};

// Sets the thread's MXCSR for the scope and puts the one it found back.
class ScopedMxcsr {
public:
    explicit ScopedMxcsr(uint32_t value) : saved_(platform::ReadMxcsr()) { platform::WriteMxcsr(value); }
    ~ScopedMxcsr() { platform::WriteMxcsr(saved_); }
    ScopedMxcsr(const ScopedMxcsr&) = delete;
    ScopedMxcsr& operator=(const ScopedMxcsr&) = delete;

private:
    uint32_t saved_;
};

// The host's own code inside a callback: keeps the MXCSR the module handed over, works under
// the default one, whose masks let nothing trap, and hands the same value back.
class HostCodeMxcsr {
public:
    HostCodeMxcsr() : given_(platform::ReadMxcsr()) { platform::WriteMxcsr(platform::kModuleMxcsr); }
    ~HostCodeMxcsr() { platform::WriteMxcsr(given_); }
    HostCodeMxcsr(const HostCodeMxcsr&) = delete;
    HostCodeMxcsr& operator=(const HostCodeMxcsr&) = delete;
    uint32_t given() const { return given_; }

private:
    uint32_t given_;
};
