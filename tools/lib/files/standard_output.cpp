/*
 * Combines the flush result, the stream's error flag and the text layer's own loss record into one
 * answer.
 */
#include "tools/lib/files/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/lib/files/standard_text.h"

bool StandardOutputWritten(const char* program) {
    // Cleared so that an older error is not given as the reason.
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout) && !StandardTextLost(stdout)) return true;
    PrintText(stderr, "%s: cannot write to standard output: %s\n", program,
              errno != 0 ? std::strerror(errno) : "a write failed");
    return false;
}
