/*
 * Switches the console's output to UTF-8 until the program exits, and holds open a console window
 * that no other process shares. The code page found at the start stays in one variable for the
 * exit handler.
 */
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "tools/program/own_console.h"

namespace {

UINT consoleCodePage = 0;

void RestoreConsoleCodePage() { SetConsoleOutputCP(consoleCodePage); }

}  // namespace

void ShowUtf8InConsole() {
    consoleCodePage = GetConsoleOutputCP();
    if (consoleCodePage != 0 && consoleCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
        std::atexit(RestoreConsoleCodePage);
    }
}

void HoldOwnConsole() {
    DWORD mode = 0;
    DWORD processes[2];
    const bool consoleInAndOut =
        GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) && GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode);
    // A count of one means that no shell is attached to this console, so the window would close
    // with the program.
    if (!consoleInAndOut || GetConsoleProcessList(processes, 2) != 1) return;
    std::fputs("\nPress Enter to close this window.", stdout);
    std::fflush(stdout);
    std::getchar();
}
