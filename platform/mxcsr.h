#pragma once

#include "platform/platform.h"

// The SSE control and status register of the calling thread. The host may leave any value in
// it: exceptions unmasked, flush-to-zero, denormals-are-zero, any rounding mode. The module's
// arithmetic runs under one fixed value, and the host's own value, flags included, is on the
// thread whenever the host's code runs.
namespace platform {

// Every exception masked, denormals kept, rounding to nearest, no flags raised.
constexpr uint32_t kModuleMxcsr = 0x1f80u;

#if defined(__SSE__)
// The compiler's own forms, which it orders against the SSE arithmetic around them.
inline uint32_t ReadMxcsr() { return __builtin_ia32_stmxcsr(); }
inline void WriteMxcsr(uint32_t value) { __builtin_ia32_ldmxcsr(value); }
#elif defined(__i386__) || defined(__x86_64__)
// Programs built without SSE code still run on a processor that has the register.
inline uint32_t ReadMxcsr() {
    uint32_t value;
    __asm__ volatile("stmxcsr %0" : "=m"(value));
    return value;
}
inline void WriteMxcsr(uint32_t value) { __asm__ volatile("ldmxcsr %0" : : "m"(value)); }
#else
inline uint32_t ReadMxcsr() { return kModuleMxcsr; }
inline void WriteMxcsr(uint32_t) {}
#endif

// For the length of an entry point: the module's MXCSR on the thread, and the host's back on
// return. Calls into the host go through HostCall, or follow HandBack. Each read of the
// register waits for the SSE arithmetic before it, so the state is read back only where the
// host's code has run since the last read and the module's arithmetic follows.
class ModuleArithmetic {
public:
    ModuleArithmetic() : host_(ReadMxcsr()) { WriteMxcsr(kModuleMxcsr); }
    ~ModuleArithmetic() {
        if (!handedBack_) WriteMxcsr(host_);
    }
    ModuleArithmetic(const ModuleArithmetic&) = delete;
    ModuleArithmetic& operator=(const ModuleArithmetic&) = delete;

    // The host's MXCSR on the thread for the rest of the entry point, which only calls into
    // the host from here on (or steps into ArithmeticInsideHostCall): what the host's code
    // leaves in it is on the thread when the entry point returns.
    void HandBack() {
        WriteMxcsr(host_);
        handedBack_ = true;
    }

private:
    friend class HostCall;
    friend class ArithmeticInsideHostCall;
    uint32_t host_;
    bool handedBack_ = false;
};

// The module's MXCSR again, for arithmetic in the middle of a HostCall: what the host's code
// left on the thread is kept as the host's and put back at the end.
class ArithmeticInsideHostCall {
public:
    explicit ArithmeticInsideHostCall(ModuleArithmetic& arithmetic) : arithmetic_(arithmetic) {
        arithmetic_.host_ = ReadMxcsr();
        WriteMxcsr(kModuleMxcsr);
    }
    ~ArithmeticInsideHostCall() { WriteMxcsr(arithmetic_.host_); }
    ArithmeticInsideHostCall(const ArithmeticInsideHostCall&) = delete;
    ArithmeticInsideHostCall& operator=(const ArithmeticInsideHostCall&) = delete;

private:
    ModuleArithmetic& arithmetic_;
};

// The host's MXCSR for one call into the host, or a run of calls with no arithmetic of the
// module between them. What the host's code leaves in it is the host's from then on.
class HostCall {
public:
    explicit HostCall(ModuleArithmetic& arithmetic) : arithmetic_(arithmetic) { WriteMxcsr(arithmetic_.host_); }
    ~HostCall() {
        arithmetic_.host_ = ReadMxcsr();
        WriteMxcsr(kModuleMxcsr);
    }
    HostCall(const HostCall&) = delete;
    HostCall& operator=(const HostCall&) = delete;

private:
    ModuleArithmetic& arithmetic_;
};

}  // namespace platform
