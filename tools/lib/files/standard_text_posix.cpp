/*
 * Passes text straight to the C stream, so nothing is kept, and the stream's own error flag is the
 * record of a loss.
 */
#include <cstdarg>
#include <cstdlib>

#include "tools/lib/files/standard_text.h"

void StartStandardText(const char*) {}

bool WriteText(std::FILE* stream, const char* text, size_t size) { return std::fwrite(text, 1, size, stream) == size; }

bool WriteText(std::FILE* stream, const std::string& text) { return WriteText(stream, text.data(), text.size()); }

bool PrintText(std::FILE* stream, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vfprintf(stream, format, arguments);
    va_end(arguments);
    return written >= 0;
}

bool StandardTextLost(std::FILE*) { return false; }

void ShowKeptText() {}

// _Exit runs no atexit handlers and need not flush, so both streams are flushed first.
void EndProgram(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}
