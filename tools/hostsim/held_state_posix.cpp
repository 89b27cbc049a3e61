#include "tools/hostsim/held_state.h"

// The module linked in is this program's own code: what the process holds is the program's.
std::vector<std::string> HostFolders(const std::string&) { return {}; }
std::vector<HeldValue> ReadHeldState(const std::vector<std::string>&) { return {}; }
