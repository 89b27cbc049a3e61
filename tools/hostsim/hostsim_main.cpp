#include "hostsim_main.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "entity_calls.h"
#include "numbers.h"
#include "platform/mxcsr.h"
#include "random_scene.h"
#include "scene_check.h"
#include "scene_file.h"
#include "simulator.h"
#include "text_out.h"
#include "tools/host_doubles/host_mxcsr.h"

// hostsim [OPTIONS] SCENE_FILE          the trace of a scene
// hostsim [OPTIONS] --random-scene SEED the random scene of a seed
// hostsim [OPTIONS] --random-trace SEED the trace of that scene
// hostsim [OPTIONS] --parity FIRST COUNT one line per seed: the seed and its trace's hash
// hostsim --host-mxcsrs                  the MXCSR values of awkward host threads, one a line
// OPTIONS: --dll PATH (the module to load), --mxcsr WORD (the host thread's MXCSR),
//          --elements FILE (an element table written into the entity after each init)
namespace {

constexpr size_t kSceneCapacity = 1 << 20;
// About a minute of scenes.
constexpr int kMostParityScenes = 1000000;
char sceneText[kSceneCapacity];
TextOut out;

bool Is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

int Usage() {
    std::fputs(
        "usage: hostsim [--dll PATH] [--mxcsr WORD] [--elements FILE] SCENE | --check [DLL] | --random-scene "
        "SEED | --random-trace SEED | --parity FIRST COUNT | --host-mxcsrs\n",
        stderr);
    return 2;
}

uint32_t hostMxcsr = platform::kModuleMxcsr;
std::optional<ElementTable> elements;

HostsimPreparation preparation = nullptr;

void Prepare(Simulator& simulator) {
    simulator.SetHostMxcsr(hostMxcsr);
    if (elements) simulator.SetElements(*elements);
    if (preparation != nullptr) preparation(simulator);
}

int Play(const char* text, const char* name) {
    Simulator simulator(out);
    Prepare(simulator);
    const bool ok = simulator.Run(text, name);
    out.Flush();
    return ok ? 0 : 1;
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
    }
    out.Flush();
    return 0;
}

}  // namespace

int RunHostsim(int argc, char** argv, HostsimPreparation prepare) {
    preparation = prepare;
    int count = argc - 1;
    char** a = argv + 1;
    const char* dll = "lensflare.dll";
    bool dllGiven = false;
    for (;;) {
        int32_t word = 0;
        if (count >= 2 && Is(a[0], "--dll")) {
            dll = a[1];
            dllGiven = true;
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
        out.Flush();
        return 0;
    }
    const bool check = Is(a[0], "--check");
    if (check && count == 2) {
        dll = a[1];
        dllGiven = true;
        count = 1;
    }
    if (dllGiven && !entity_calls::LoadsDlls()) {
        std::fprintf(stderr, "hostsim: this build plays the module it is linked with; a DLL is for hostsim.exe\n");
        return 2;
    }
    if (!entity_calls::LoadModule(dll)) {
        std::fprintf(stderr, "hostsim: %s: %s\n", dll, entity_calls::LoadProblem());
        return 2;
    }
    if (check && count == 1) {
        return CheckCommittedScenes(entity_calls::LoadsDlls() ? dll : "the linked module");
    }
    int32_t first = 0;
    if (count == 2 && Is(a[0], "--random-scene") && ParseInt(a[1], first)) {
        WriteRandomScene(static_cast<uint32_t>(first), sceneText, kSceneCapacity);
        out.Text(sceneText);
        out.Flush();
        return 0;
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
