/*
 * Tells a window of its own by counting the console's processes: 1 is this program alone, while a
 * shell that started it makes at least 2.
 */
#include <windows.h>

#include <cstdio>

#include "own_console.h"

void HoldOwnConsole() {
    DWORD mode = 0;
    DWORD processes[2];
    const bool consoleInAndOut =
        GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) && GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode);
    if (!consoleInAndOut || GetConsoleProcessList(processes, 2) != 1) return;
    std::fputs("\nPress Enter to close this window.", stdout);
    std::fflush(stdout);
    std::getchar();
}
