#include "hostsim_main.h"

int main(int argc, char** argv) { return RunHostsim(argc, argv, nullptr); }
