#pragma once

class Simulator;

// What a variant of the program does to each simulator before it plays; null for nothing.
using HostsimPreparation = void (*)(Simulator& simulator);

// The host simulator's command line: the options, the scene or the random scenes, and the
// exit status.
int RunHostsim(int argc, char** argv, HostsimPreparation prepare);
