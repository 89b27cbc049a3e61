/*
 * Splits the process's own UTF-16 command line and converts each word to UTF-8, leaving the argc
 * and argv passed in unused.
 */
#include <windows.h>
// shellapi.h takes the types windows.h declares.
#include <shellapi.h>

#include "tools/lib/files/wide_text.h"
#include "tools/lib/program/program_arguments.h"

std::vector<std::string> ProgramArguments(int, char**) {
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words == nullptr) return arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(Utf8(words[i], wcslen(words[i])));
    // CommandLineToArgvW returns the array and its strings as one block, so one LocalFree releases
    // everything.
    LocalFree(words);
    return arguments;
}
