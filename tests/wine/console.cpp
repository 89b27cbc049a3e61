/*
 * Keeps two counters for the whole run and prints failures as they happen. A failed check only
 * raises the count and the run goes on, while Abort leaves with exit code 3, distinct from the 1
 * that main returns for failed checks.
 */
#include "tests/wine/console.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

int checksRun = 0;
int checksFailed = 0;

}  // namespace

void Print(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    std::putchar('\n');
    std::fflush(stdout);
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
        // The hexadecimal form shows the low 32 bits, so -1 prints as 0xffffffff.
        Print("FAIL: %s: got %lld (0x%08llx), expected %lld (0x%08llx)", what, actual, actual & 0xffffffffll, expected,
              expected & 0xffffffffll);
        return false;
    }
    return true;
}

int ChecksRun() { return checksRun; }
int ChecksFailed() { return checksFailed; }

void Abort(const char* why) {
    Print("FAIL: %s", why);
    std::exit(3);
}
