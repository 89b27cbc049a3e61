#pragma once

// Flushes standard output; false, after "PROGRAM: cannot write to standard output: why" on
// standard error, when anything written there was lost.
bool StandardOutputWritten(const char* program);
