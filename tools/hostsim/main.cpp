#include "hostsim_main.h"
#include "own_console.h"

int main(int argc, char** argv) {
    const int status = RunHostsim(argc, argv, nullptr);
    HoldOwnConsole();
    return status;
}
