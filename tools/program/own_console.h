#pragma once

// When the program has a console window of its own, opened for it because it was started by a
// double-click or by a file dropped on it, waits for Enter before that window closes, so that
// what it printed can be read. Started from a prompt, or with its output redirected, it returns
// at once.
void HoldOwnConsole();

// What the programs write is UTF-8; a Windows console shows it as such while the program runs,
// and gets its own code page back at the end.
void ShowUtf8InConsole();
