/*
 * Implements the sys functions directly on Windows calls and supplies the process entry point,
 * which runs ProgramMain and ends the process with its result. Arguments splits the command line
 * afresh on each call.
 */
#include "command_line.h"
#include "system.h"
#include "windows_api.h"

namespace sys {
namespace {

constexpr unsigned long kStdOutputHandle = static_cast<unsigned long>(-11);
constexpr unsigned long kGenericRead = 0x80000000ul;
constexpr unsigned long kShareRead = 1;
constexpr unsigned long kOpenExisting = 3;
// CreateFileA reports failure with this value, not with null.
void* const kInvalidHandle = reinterpret_cast<void*>(-1);

}  // namespace

int Arguments(const char** arguments, int capacity) {
    constexpr int kMost = 16;
    char* all[kMost];
    const int count = SplitCommandLine(GetCommandLineA(), all, kMost);
    int stored = 0;
    // Entry 0 is the program's name, so copying starts at 1; the array has room for it and fifteen
    // arguments.
    for (int i = 1; i < count && stored < capacity; ++i) {
        arguments[stored++] = all[i];
    }
    return stored;
}

bool ReadFile(const char* path, char* buffer, size_t capacity, size_t& length) {
    void* file = CreateFileA(path, kGenericRead, kShareRead, nullptr, kOpenExisting, 0, nullptr);
    if (file == kInvalidHandle) {
        return false;
    }
    length = 0;
    unsigned long got = 0;
    // One call may deliver less than was asked for, so reading goes on. The :: is needed, since
    // plain ReadFile would name this function.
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
