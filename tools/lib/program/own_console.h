#pragma once

// When the program has a console window of its own, opened for it because it was started by a
// double-click or by a file dropped on it, waits for Enter before that window closes, so that
// what it printed can be read. Started from a prompt, or with its output redirected, it returns
// at once.
void HoldOwnConsole();

// Whether the program has such a console window of its own: it was started from Explorer, not
// from a prompt, so that it cannot be given words to run.
bool HasOwnConsole();
