#include "system.h"
#include "windows_api.h"

namespace sys {
namespace {

constexpr unsigned long kStdOutputHandle = static_cast<unsigned long>(-11);
constexpr unsigned long kGenericRead = 0x80000000ul;
constexpr unsigned long kShareRead = 1;
constexpr unsigned long kOpenExisting = 3;
void* const kInvalidHandle = reinterpret_cast<void*>(-1);

char* SkipSpaces(char* p) {
    for (; *p == ' ' || *p == '\t'; ++p) {
    }
    return p;
}

// Cuts the next argument, quoted or not, off the command line; answers where the rest starts.
char* NextArgument(char* p, char*& argument) {
    p = SkipSpaces(p);
    const char end = *p == '"' ? '"' : ' ';
    if (end == '"') {
        ++p;
    }
    argument = p;
    for (; *p != '\0' && *p != end; ++p) {
    }
    if (*p != '\0') {
        *p++ = '\0';
    }
    return p;
}

}  // namespace

int Arguments(const char** arguments, int capacity) {
    char* argument;
    char* p = NextArgument(GetCommandLineA(), argument);
    int count = 0;
    while (count < capacity && *SkipSpaces(p) != '\0') {
        p = NextArgument(p, argument);
        arguments[count++] = argument;
    }
    return count;
}

bool ReadFile(const char* path, char* buffer, size_t capacity, size_t& length) {
    void* file = CreateFileA(path, kGenericRead, kShareRead, nullptr, kOpenExisting, 0, nullptr);
    if (file == kInvalidHandle) {
        return false;
    }
    length = 0;
    unsigned long got = 0;
    while (length < capacity &&
           ::ReadFile(file, buffer + length, static_cast<unsigned long>(capacity - length), &got, nullptr) != 0 &&
           got != 0) {
        length += got;
    }
    CloseHandle(file);
    if (length >= capacity) {
        return false;
    }
    buffer[length] = '\0';
    return true;
}

void WriteOut(const char* data, size_t length) {
    unsigned long written = 0;
    WriteFile(GetStdHandle(kStdOutputHandle), data, static_cast<unsigned long>(length), &written, nullptr);
}

void Exit(int code) { ExitProcess(static_cast<unsigned int>(code)); }

}  // namespace sys

extern "C" [[noreturn]] void mainCRTStartup() { ExitProcess(static_cast<unsigned int>(ProgramMain())); }
