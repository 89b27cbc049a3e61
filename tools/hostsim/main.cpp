/*
 * Sets up standard text, runs the command line with no simulator preparation, and returns its
 * status after HoldOwnConsole.
 */
#include "tools/hostsim/hostsim_main.h"
#include "tools/lib/files/standard_text.h"
#include "tools/lib/program/own_console.h"
#include "tools/lib/program/program_arguments.h"

int main(int argc, char** argv) {
    StartStandardText("hostsim");
    const int status = RunHostsim(ProgramArguments(argc, argv), nullptr);
    HoldOwnConsole();
    return status;
}
