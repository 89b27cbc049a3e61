/*
 * Makes random scenes in one static buffer and plays them only for the hash of their trace. The
 * buffer is shared, so calls must not overlap between threads.
 */
#include "tools/hostsim/random_scene_play.h"

#include "tools/hostsim/check_child.h"
#include "tools/lib/scene_player/random_scene.h"
#include "tools/lib/scene_player/simulator.h"
#include "tools/lib/scene_player/text_out.h"

namespace {

char sceneText[1 << 20];

}  // namespace

const char* RandomScene(uint32_t seed) {
    WriteRandomScene(seed, sceneText, sizeof sceneText);
    return sceneText;
}

uint64_t RandomSceneHash(uint32_t seed, const std::optional<uint32_t>& mxcsr,
                         const FlareElement (*rows)[kFlareElementCount], const EntityCalls& calls) {
    TextOut out;
    // Silenced before the simulator exists, so none of the trace is echoed and only its hash
    // remains.
    out.SetEcho(false);
    out.ResetHash();
    Simulator simulator(out, nullptr, calls);
    if (mxcsr) simulator.SetHostMxcsr(*mxcsr);
    if (rows != nullptr) simulator.SetElementRows(*rows);
    simulator.SetStopsInTrace(kSceneStoppedMark);
    simulator.Run(RandomScene(seed), "random scene");
    return out.Hash();
}
