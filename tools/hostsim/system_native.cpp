/*
 * Implements the sys functions on the standard C library. main stores the argument list in two
 * globals before ProgramMain runs, and Arguments reads it from there.
 */
#include <stdio.h>
#include <stdlib.h>

#include "system.h"

namespace sys {

int argumentCount = 0;
const char* const* argumentValues = nullptr;

int Arguments(const char** arguments, int capacity) {
    int count = 0;
    for (; count < argumentCount && count < capacity; ++count) {
        arguments[count] = argumentValues[count];
    }
    return count;
}

bool ReadFile(const char* path, char* buffer, size_t capacity, size_t& length) {
    FILE* file = fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    length = fread(buffer, 1, capacity, file);
    // A file of exactly `capacity` bytes is refused, as no byte would be left for the terminator:
    // with capacity 4, three bytes fit and four do not.
    const bool whole = length < capacity && feof(file) != 0;
    fclose(file);
    if (whole) {
        buffer[length] = '\0';
    }
    return whole;
}

void WriteOut(const char* data, size_t length) {
    fwrite(data, 1, length, stdout);
    fflush(stdout);
}

void Exit(int code) { exit(code); }

}  // namespace sys

int main(int argc, char** argv) {
    sys::argumentCount = argc - 1;
    sys::argumentValues = argv + 1;
    return ProgramMain();
}
