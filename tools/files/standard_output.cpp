/*
 * The flush brings out failures still waiting in the buffer, and the stream's error flag tells of
 * writes that failed earlier.
 */
#include "tools/files/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

bool StandardOutputWritten(const char* program) {
    // Still zero after a good flush, it shows that an earlier write failed and its reason is gone.
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program,
                 errno != 0 ? std::strerror(errno) : "a write failed");
    return false;
}
