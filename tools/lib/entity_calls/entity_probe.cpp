#include <cstdio>
#include <cstring>
#include <string>

#include "flare/flare_resources.h"
#include "tools/lib/elements/flare_elements_of.h"
#include "tools/lib/entity_calls/entity_calls.h"
#include "tools/lib/files/standard_text.h"
#include "tools/lib/host_doubles/noop_host.h"
#include "tools/lib/host_doubles/texture_name.h"

namespace entity_calls {
namespace {

// Hands out a handle of its own for each texture and notes the names asked for.
class ProbeRenderer : public NoopRenderer {
public:
    static constexpr int32_t kFirstHandle = 0x6100;
    int32_t LoadTexture(const char* fileName) override {
        // Loads past the last expected one are not stored, which keeps the index inside names, but
        // they still count, so that too many loads are noticed.
        if (loads < kFlareTextureCount) {
            // strnlen bounds the read to 64 bytes should the module pass a name with no
            // terminator.
            names[loads] = fileName != nullptr ? std::string(fileName, strnlen(fileName, kLongestName)) : "(null)";
        }
        return kFirstHandle + loads++;
    }
    static constexpr size_t kLongestName = 64;
    int loads = 0;
    std::string names[kFlareTextureCount];
};

}  // namespace

// The caller must pass `problem` empty, since an empty text is what marks success throughout.
// `rows` is filled only when true is returned.
bool ProbeLensFlare(FlareElement* rows, std::string& problem) {
    Camera camera = {};
    ProbeRenderer renderer;
    NoopHost host(&renderer, &camera);
    void* entity = Create();
    if (entity == nullptr) {
        problem = "the factory returned null";
        return false;
    }
    const int32_t attached = Init(entity, &host);
    int32_t handles[kFlareTextureCount];
    for (int i = 0; i < kFlareTextureCount; ++i) handles[i] = ProbeRenderer::kFirstHandle + i;
    if (attached != 1) {
        problem = "its Init answered " + std::to_string(attached) + " to a host that has all it asks for";
    } else if (renderer.loads != kFlareTextureCount) {
        problem = "its Init loaded " + std::to_string(renderer.loads) + " textures, not the flare's " +
                  std::to_string(kFlareTextureCount);
    } else {
        for (int i = 0; i < kFlareTextureCount && problem.empty(); ++i) {
            if (renderer.names[i] != FlareTextureName(i)) {
                problem = "its Init loaded \"" + renderer.names[i] + "\" where a lens flare loads \"" +
                          FlareTextureName(i) + "\"";
            }
        }
        if (problem.empty() && !HoldsLensFlareFields(entity, &host, &renderer, handles)) {
            problem = "its entity does not hold the host, renderer and textures where a lens flare does";
        }
    }
    // The rows live inside the entity, so they are copied out before Destroy.
    if (problem.empty()) ReadElements(entity, rows);
    Destroy(entity);
    return problem.empty();
}

bool TableMayBeWritten(const char* program) {
    FlareElement rows[kFlareElementCount];
    std::string problem;
    if (ProbeLensFlare(rows, problem)) return true;
    PrintText(stderr, "%s: %s: not a lens flare: %s; --elements writes only into a lens flare's table\n", program,
              ModulePath(), problem.c_str());
    return false;
}

void WriteElements(void* entity, const ElementTable& table) {
    FlareElement rows[kFlareElementCount];
    FlareElementsOf(table, rows);
    WriteElementRows(entity, rows);
}

}  // namespace entity_calls
