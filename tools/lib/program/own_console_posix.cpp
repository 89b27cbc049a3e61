#include "tools/lib/program/own_console.h"

// A terminal outlives the programs started in it.
void HoldOwnConsole() {}

bool HasOwnConsole() { return false; }
