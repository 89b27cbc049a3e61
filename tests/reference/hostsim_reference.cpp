// The host simulator with every frame checked against the plain form: it plays scenes and
// random scenes as hostsim does, and stops with status 3 at the first frame where the module
// and the plain form part.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/reference/checked_frame.h"
#include "tools/hostsim/hostsim_main.h"
#include "tools/lib/program/program_arguments.h"
#include "tools/lib/scene_player/simulator.h"

namespace {

int32_t CheckedRender(void* entity) {
    int32_t result = 0;
    const std::string difference =
        CheckFrameAgainstReference(*static_cast<LensFlare*>(static_cast<Entity*>(entity)), result);
    if (!difference.empty()) {
        std::fprintf(stderr, "hostsim_reference: the module and the plain form of the frame part: %s\n",
                     difference.c_str());
        std::exit(3);
    }
    return result;
}

void CheckEveryFrame(Simulator& simulator) { simulator.SetRender(CheckedRender); }

}  // namespace

int main(int argc, char** argv) { return RunHostsim(ProgramArguments(argc, argv), CheckEveryFrame); }
