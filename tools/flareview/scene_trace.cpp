/*
 * Reads a scene file and runs it through a simulator that draws to the given device, turning the
 * outcome into an exit status.
 */
#include "tools/flareview/scene_trace.h"

#include <cstdio>
#include <string>

#include "tools/lib/files/standard_text.h"
#include "tools/lib/program/exit_status.h"
#include "tools/lib/scene_player/scene_file.h"
#include "tools/lib/scene_player/simulator.h"
#include "tools/lib/scene_player/text_out.h"

int PlaySceneTrace(const char* scenePath, Renderer& device) {
    std::string text, problem;
    bool unreadable = false;
    if (!ReadSceneFile(scenePath, text, problem, unreadable)) {
        PrintText(stderr, "flareview: %s: %s\n", scenePath, problem.c_str());
        return unreadable ? kStatusUsageOrAccess : kStatusBadContent;
    }
    static TextOut out;
    Simulator simulator(out, &device);
    const bool ok = simulator.Run(text.c_str(), scenePath);
    // Run's result is held until the buffered trace is out, so a failed scene still shows its
    // trace.
    out.Flush();
    return ok ? 0 : 1;
}
