#pragma once

#include <string>

// Standard output and error as a window program has them. Redirected, they stay as they are;
// started from a prompt, they are that prompt's console; started by a double-click, with no
// console at all, what goes to standard error is kept and shown in a message box at the end.
class ProgramConsole {
public:
    ProgramConsole();
    // Shows what was kept, if anything was.
    ~ProgramConsole();
    // Ends the program at once with `status`, from any thread, after showing what was kept.
    static void End(int status);
    ProgramConsole(const ProgramConsole&) = delete;
    ProgramConsole& operator=(const ProgramConsole&) = delete;

private:
    void Show();
    std::wstring kept_;  // the file standard error went to; empty when it went elsewhere
};
