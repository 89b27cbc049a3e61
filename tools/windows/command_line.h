#pragma once

// Splits a Windows command line, as GetCommandLineA gives it, into its arguments in place:
// the program's name first, then each argument, quoted ones keeping their spaces. Answers how
// many it stored, at most `capacity`.
int SplitCommandLine(char* commandLine, char** arguments, int capacity);
