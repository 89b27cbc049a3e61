#include "hostsim_main.h"
#include "own_console.h"
#include "program_arguments.h"

int main(int argc, char** argv) {
    ShowUtf8InConsole();
    const int status = RunHostsim(ProgramArguments(argc, argv), nullptr);
    HoldOwnConsole();
    return status;
}
