#include "tools/program/own_console.h"

// A terminal takes the bytes as they are, and a terminal outlives the programs started in it.
void ShowUtf8InConsole() {}
void HoldOwnConsole() {}
