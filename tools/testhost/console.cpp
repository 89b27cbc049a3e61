/*
 * Writes lines to standard output and keeps the counters of checks run and failed. Check and
 * CheckEqual print only on failure, and the program reads the totals at the end to choose its exit
 * code.
 */
#include "console.h"

#include "windows_api.h"

namespace {

int checksRun = 0;
int checksFailed = 0;

}  // namespace

void Print(const char* format, ...) {
    // wvsprintfA writes at most 1024 bytes, the terminator included, so this size must not shrink.
    char line[1024];
    __builtin_va_list arguments;
    __builtin_va_start(arguments, format);
    const int length = wvsprintfA(line, format, arguments);
    __builtin_va_end(arguments);
    unsigned long written = 0;
    void* out = GetStdHandle(kStdOutputHandle);
    WriteFile(out, line, static_cast<unsigned long>(length), &written, nullptr);
    WriteFile(out, "\n", 1, &written, nullptr);
}

bool Check(bool condition, const char* what) {
    ++checksRun;
    if (!condition) {
        ++checksFailed;
        Print("FAIL: %s", what);
    }
    return condition;
}

bool CheckEqual(long long actual, long long expected, const char* what) {
    ++checksRun;
    if (actual != expected) {
        ++checksFailed;
        // The comparison covers 64 bits, the message only the low 32.
        Print("FAIL: %s: got %d (0x%08x), expected %d (0x%08x)", what, static_cast<int>(actual),
              static_cast<unsigned>(actual), static_cast<int>(expected), static_cast<unsigned>(expected));
        return false;
    }
    return true;
}

int ChecksRun() { return checksRun; }
int ChecksFailed() { return checksFailed; }

void Abort(const char* why) {
    Print("FAIL: %s", why);
    // Code 3 tells a run that could not go on from one with failed checks, which exits with 1.
    ExitProcess(3);
}
