#pragma once

#include <string>
#include <vector>

class Simulator;

// What a variant of the program does to each simulator before it plays; null for nothing.
using HostsimPreparation = void (*)(Simulator& simulator);

// The host simulator's command line: the options, the scene or the random scenes, and the
// exit status.
int RunHostsim(const std::vector<std::string>& arguments, HostsimPreparation prepare);
