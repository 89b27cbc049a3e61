#include "scene_trace.h"

#include <fstream>
#include <iterator>
#include <string>

#include "simulator.h"
#include "text_out.h"

int PlaySceneTrace(const char* scenePath, Renderer& device) {
    std::ifstream file(scenePath, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    static TextOut out;
    if (!file) {
        out.Text("cannot read ").Text(scenePath);
        out.EndLine();
        out.Flush();
        return 2;
    }
    Simulator simulator(out, &device);
    const bool ok = simulator.Run(text.c_str());
    out.Flush();
    return ok ? 0 : 1;
}
