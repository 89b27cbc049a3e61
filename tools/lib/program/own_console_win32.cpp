/*
 * Tells a console opened for this process alone from one shared with a shell, and waits for a line
 * of input only in the first case.
 */
#include <windows.h>

#include <cstdio>

#include "tools/lib/files/standard_text.h"
#include "tools/lib/program/own_console.h"

bool HasOwnConsole() {
    DWORD mode = 0;
    DWORD processes[2];
    const bool consoleInAndOut =
        GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) && GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode);
    // Counts the processes attached to the console: 1 is this program alone, while a shell that
    // started it makes at least 2.
    return consoleInAndOut && GetConsoleProcessList(processes, 2) == 1;
}

void HoldOwnConsole() {
    if (!HasOwnConsole()) return;
    const char kPrompt[] = "\nPress Enter to close this window.";
    WriteText(stdout, kPrompt, sizeof kPrompt - 1);
    std::fflush(stdout);
    std::getchar();
}
