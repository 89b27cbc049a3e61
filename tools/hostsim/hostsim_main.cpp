#include "hostsim_main.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "entity_calls.h"
#include "flare/flare_element.h"
#include "numbers.h"
#include "platform/mxcsr.h"
#include "random_scene.h"
#include "scene_check.h"
#include "scene_file.h"
#include "simulator.h"
#include "text_out.h"
#include "tools/host_doubles/host_mxcsr.h"

// hostsim [OPTIONS] SCENE_FILE          the trace of a scene
// hostsim [OPTIONS] --check [DLL]       every committed scene against its committed trace
// hostsim [OPTIONS] --random-scene SEED the random scene of a seed
// hostsim [OPTIONS] --random-trace SEED the trace of that scene
// hostsim [OPTIONS] --parity FIRST COUNT one line per seed: the seed and its trace's hash
// hostsim --host-mxcsrs                  the MXCSR values of awkward host threads, one a line
// OPTIONS: --dll PATH (the module to load), --mxcsr WORD (the host thread's MXCSR),
//          --elements FILE (an element table written into the entity after each init),
//          --time-limit SECONDS (how long --check lets each scene take)
namespace {

constexpr size_t kSceneCapacity = 1 << 20;
// About a minute of scenes.
constexpr int kMostParityScenes = 1000000;
constexpr int kDefaultTimeLimit = 20;
constexpr int kLongestTimeLimit = 3600;
char sceneText[kSceneCapacity];
TextOut out;

bool Is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

int Usage() {
    std::fputs(
        "usage: hostsim [--dll PATH] [--mxcsr WORD] [--elements FILE] SCENE | [--time-limit SECONDS] --check [DLL] | "
        "--random-scene SEED | --random-trace SEED | --parity FIRST COUNT | --host-mxcsrs\n",
        stderr);
    return 2;
}

std::optional<uint32_t> hostMxcsr;
std::optional<ElementTable> elements;

HostsimPreparation preparation = nullptr;

void Prepare(Simulator& simulator) {
    if (hostMxcsr) simulator.SetHostMxcsr(*hostMxcsr);
    if (elements) simulator.SetElements(*elements);
    if (preparation != nullptr) preparation(simulator);
}

// The trace's end: 0 when it played and every line of it reached standard output.
int Finished(bool played) {
    if (!out.Flush()) {
        std::fprintf(stderr, "hostsim: cannot write to standard output: %s\n", out.Failure());
        return 1;
    }
    return StandardOutputWritten("hostsim") && played ? 0 : 1;
}

int Play(const char* text, const char* name) {
    Simulator simulator(out);
    Prepare(simulator);
    return Finished(simulator.Run(text, name));
}

int Parity(uint32_t first, uint32_t count) {
    for (uint32_t seed = first; seed - first < count; ++seed) {
        WriteRandomScene(seed, sceneText, kSceneCapacity);
        out.SetEcho(false);
        out.ResetHash();
        Simulator simulator(out);
        Prepare(simulator);
        simulator.Run(sceneText, "random scene");
        const uint64_t hash = out.Hash();
        out.SetEcho(true);
        char digits[20];
        std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
        out.Unsigned(seed).Text(" 0x").Text(digits);
        out.EndLine();
        if (out.Failed()) break;
    }
    return Finished(true);
}

// An element table is written only into this module's lens flare, never into foreign memory.
bool ElementsFitTheEntity() {
    if (!elements) return true;
    FlareElement rows[kFlareElementCount];
    std::string problem;
    if (entity_calls::ProbeLensFlare(rows, problem)) return true;
    std::fprintf(stderr, "hostsim: %s: not a lens flare: %s; --elements writes only into a lens flare's table\n",
                 entity_calls::ModulePath(), problem.c_str());
    return false;
}

}  // namespace

int RunHostsim(int argc, char** argv, HostsimPreparation prepare) {
    preparation = prepare;
    int count = argc - 1;
    char** a = argv + 1;
    const char* dll = nullptr;
    std::string elementsFile;
    int timeLimit = 0;
    for (;;) {
        int32_t word = 0;
        if (count >= 2 && Is(a[0], "--dll")) {
            dll = a[1];
        } else if (count >= 2 && Is(a[0], "--mxcsr")) {
            if (!ParseInt(a[1], word) || word < 0 || word > 0xffff) {
                std::fprintf(stderr, "hostsim: --mxcsr takes a word from 0 to 0xffff, not %s\n", a[1]);
                return 2;
            }
            hostMxcsr = static_cast<uint32_t>(word);
        } else if (count >= 2 && Is(a[0], "--elements")) {
            ElementTable table;
            if (!ReadElementTableOrSay(a[1], table, "hostsim")) {
                return 2;
            }
            elements = table;
            elementsFile = a[1];
        } else if (count >= 2 && Is(a[0], "--time-limit")) {
            if (!ParseInt(a[1], word) || word < 1 || word > kLongestTimeLimit) {
                std::fprintf(stderr, "hostsim: --time-limit takes whole seconds from 1 to %d, not %s\n",
                             kLongestTimeLimit, a[1]);
                return 2;
            }
            timeLimit = word;
        } else {
            break;
        }
        a += 2;
        count -= 2;
    }
    if (count == 0) {
        return Usage();
    }
    if (count == 1 && Is(a[0], "--host-mxcsrs")) {
        for (uint32_t value : kHostMxcsrs) {
            out.Hex(value).EndLine();
        }
        return Finished(true);
    }
    const bool check = Is(a[0], "--check");
    if (check && count <= 2) {
        if (count == 2) {
            if (dll != nullptr) {
                std::fprintf(stderr, "hostsim: --check names its DLL once: --dll %s or --check %s\n", dll, a[1]);
                return 2;
            }
            dll = a[1];
        }
        if (dll != nullptr && !entity_calls::LoadsDlls()) {
            std::fprintf(stderr, "hostsim: this build checks the module it is linked with; a DLL is for hostsim.exe\n");
            return 2;
        }
        CheckSettings settings;
        settings.dll = dll;
        settings.mxcsr = hostMxcsr;
        settings.elements = elements;
        settings.elementsFile = elementsFile;
        settings.timeLimitSeconds = timeLimit > 0 ? timeLimit : kDefaultTimeLimit;
        return CheckCommittedScenes(settings);
    }
    if (timeLimit > 0) {
        std::fprintf(stderr, "hostsim: --time-limit is for --check, which plays each scene with that limit\n");
        return 2;
    }
    if (dll != nullptr && !entity_calls::LoadsDlls()) {
        std::fprintf(stderr, "hostsim: this build plays the module it is linked with; a DLL is for hostsim.exe\n");
        return 2;
    }
    const bool child = Is(a[0], kPlayCommittedOption) || Is(a[0], kProbeEntityOption);
    if (!entity_calls::LoadModule(dll)) {
        // A child's output goes to the check, which says it once.
        std::fprintf(child ? stdout : stderr, "hostsim: %s: %s\n", entity_calls::ModulePath(),
                     entity_calls::LoadProblem());
        return 2;
    }
    int32_t first = 0;
    if (count == 1 && Is(a[0], kProbeEntityOption)) {
        return ProbeEntityInChild(elements);
    }
    if (!ElementsFitTheEntity()) {
        return 2;
    }
    if (count == 2 && Is(a[0], kPlayCommittedOption) && ParseInt(a[1], first)) {
        return PlayCommittedSceneInChild(first, hostMxcsr, elements);
    }
    if (count == 2 && Is(a[0], "--random-scene") && ParseInt(a[1], first)) {
        WriteRandomScene(static_cast<uint32_t>(first), sceneText, kSceneCapacity);
        out.Text(sceneText);
        return Finished(true);
    }
    if (count == 2 && Is(a[0], "--random-trace") && ParseInt(a[1], first)) {
        WriteRandomScene(static_cast<uint32_t>(first), sceneText, kSceneCapacity);
        return Play(sceneText, "random scene");
    }
    if (count == 3 && Is(a[0], "--parity")) {
        int64_t seed = 0, scenes = 0;
        if (!ParseInteger(a[1], seed) || seed < 0 || seed > int64_t{UINT32_MAX}) {
            std::fprintf(stderr, "hostsim: --parity takes a first seed from 0 to 4294967295, not %s\n", a[1]);
            return 2;
        }
        if (!ParseInteger(a[2], scenes) || scenes < 1 || scenes > kMostParityScenes) {
            std::fprintf(stderr, "hostsim: --parity takes a count of scenes from 1 to %d, not %s\n", kMostParityScenes,
                         a[2]);
            return 2;
        }
        return Parity(static_cast<uint32_t>(seed), static_cast<uint32_t>(scenes));
    }
    if (count != 1 || a[0][0] == '-') {
        return Usage();
    }
    std::string scene, problem;
    if (!ReadSceneFile(a[0], scene, problem)) {
        std::fprintf(stderr, "hostsim: %s: %s\n", a[0], problem.c_str());
        return 2;
    }
    return Play(scene.c_str(), a[0]);
}
