/*
 * Copies the words of argv after the program's name, bytes unchanged.
 */
#include "tools/lib/program/program_arguments.h"

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return arguments;
}
