#pragma once

#include <stddef.h>
#include <stdint.h>

// What the simulator needs of the system it runs on: its arguments, files, standard output and
// its exit. One implementation per build.
namespace sys {

// The program's arguments after its name, at most `capacity`; answers how many.
int Arguments(const char** arguments, int capacity);

// Reads a whole file into buffer and terminates it; false when it cannot be read or is too big.
bool ReadFile(const char* path, char* buffer, size_t capacity, size_t& length);

void WriteOut(const char* data, size_t length);

[[noreturn]] void Exit(int code);

}  // namespace sys

// The simulator itself; the system's entry point calls it and exits with its result.
int ProgramMain();
