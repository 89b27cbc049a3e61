/*
 * Cuts the command line up in place: the stored pointers lead into the caller's buffer, which must
 * outlive them.
 */
#include "command_line.h"

int SplitCommandLine(char* p, char** arguments, int capacity) {
    int count = 0;
    while (count < capacity) {
        for (; *p == ' ' || *p == '\t'; ++p) {
        }
        if (*p == '\0') {
            break;
        }
        // An opening quote is skipped and its partner ends the argument, so "a b" is stored as
        // one.
        const char end = *p == '"' ? '"' : ' ';
        if (end == '"') {
            ++p;
        }
        arguments[count++] = p;
        for (; *p != '\0' && *p != end; ++p) {
        }
        if (*p != '\0') {
            *p++ = '\0';
        }
    }
    return count;
}
