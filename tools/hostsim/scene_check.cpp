#include "scene_check.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "committed_scenes.h"
#include "entity_calls.h"
#include "simulator.h"
#include "text_out.h"
#include "tools/entity_calls/flare_elements_of.h"
#include "tools/host_doubles/noop_host.h"

namespace {

constexpr size_t kTraceCapacity = 4 << 20;
char trace[kTraceCapacity];

std::string LineAt(const char* text, size_t start) {
    const char* end = std::strchr(text + start, '\n');
    return end == nullptr ? std::string(text + start) : std::string(text + start, end);
}

// The line number, 1 upward, and the start of the first line where the two texts differ.
size_t FirstDifference(const char* a, const char* b, int& line) {
    size_t start = 0;
    line = 1;
    for (size_t i = 0;; ++i) {
        if (a[i] != b[i]) return start;
        if (a[i] == '\0') return start;
        if (a[i] == '\n') {
            start = i + 1;
            ++line;
        }
    }
}

// The first row of the module's own element table, after an attach, that is not the built-in
// table's; -1 when all 17 are, or when the built-in table cannot be read.
int FirstOwnElementRow() {
    ElementTable builtIn;
    std::vector<std::string> faults;
    if (!ParseElementTable(kBuiltInElementTable, "flare_elements.txt", builtIn, faults)) return -1;
    FlareElement expected[kFlareElementCount];
    FlareElementsOf(builtIn, expected);
    Camera camera = {};
    NoopRenderer renderer;
    NoopHost host(&renderer, &camera);
    void* entity = entity_calls::Create();
    if (entity == nullptr) return -1;
    entity_calls::Init(entity, &host);
    FlareElement rows[kFlareElementCount];
    entity_calls::ReadElements(entity, rows);
    entity_calls::Destroy(entity);
    for (int i = 0; i < kFlareElementCount; ++i) {
        if (std::memcmp(&rows[i], &expected[i], sizeof rows[i]) != 0) return i;
    }
    return -1;
}

}  // namespace

int CheckCommittedScenes(const char* moduleName) {
    int matching = 0;
    for (int s = 0; s < kCommittedSceneCount; ++s) {
        const CommittedScene& scene = kCommittedScenes[s];
        TextOut out;
        out.CaptureInto(trace, kTraceCapacity);
        {
            Simulator simulator(out);
            simulator.Run(scene.scene);
        }
        out.Release();
        int line = 0;
        const size_t start = FirstDifference(scene.trace, trace, line);
        if (std::strcmp(scene.trace, trace) == 0) {
            std::printf("match    %s\n", scene.name);
            ++matching;
            continue;
        }
        std::printf("DIFFERS  %s, first at line %d of its trace\n", scene.name, line);
        std::printf("  expected: %s\n", LineAt(scene.trace, start).c_str());
        std::printf("  %s: %s\n", moduleName, LineAt(trace, start).c_str());
    }
    if (matching != kCommittedSceneCount) {
        const int row = FirstOwnElementRow();
        if (row >= 0) {
            std::printf(
                "%s has an element table of its own: row %d differs from the built-in table, so its "
                "frames differ from the committed traces\n",
                moduleName, row);
        }
    }
    std::printf("%d of %d scenes match\n", matching, kCommittedSceneCount);
    std::fflush(stdout);
    return matching == kCommittedSceneCount ? 0 : 1;
}
