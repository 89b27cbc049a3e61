#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// What the programs write to standard output and standard error is UTF-8 text. A Windows
// console shows a user's letters only through its wide-character calls, so text for a console
// goes there; text for a file or a pipe stays UTF-8 bytes; and on Windows, standard error with
// neither (a window program started by a double-click or a drop) is kept and shown in a
// message box. Elsewhere the bytes go to the stream as they are.

// First in main: the program's name titles the message box; a window program started from a
// prompt writes to that prompt's console.
void StartStandardText(const char* program);

// False when the text could not be written; the stream then reports an error (see
// StandardTextLost).
bool WriteText(std::FILE* stream, const char* text, size_t size);
bool WriteText(std::FILE* stream, const std::string& text);
bool PrintText(std::FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Whether some text written to `stream` by the calls above was lost.
bool StandardTextLost(std::FILE* stream);

// Shows what standard error kept, if it kept anything, and keeps nothing more of it.
void ShowKeptText();

// Ends the program at once with `status`, from any thread, after showing what was kept.
[[noreturn]] void EndProgram(int status);
