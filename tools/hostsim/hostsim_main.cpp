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

namespace {

constexpr size_t kSceneCapacity = 1 << 20;
// About a minute of scenes.
constexpr int kMostParityScenes = 1000000;
constexpr int kDefaultTimeLimit = 20;
constexpr int kLongestTimeLimit = 3600;
char sceneText[kSceneCapacity];
TextOut out;

bool Is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

const char kHelp[] =
    "hostsim: plays the project's scenes through the lens flare DLL as the host engine would, and\n"
    "checks every call the DLL makes.\n"
    "\n"
    "usage:\n"
    "  hostsim --check [DLL]      play every scene the project ships through DLL (default: the\n"
    "                             lensflare.dll beside hostsim) and compare each call with the\n"
    "                             expected one; the last line says \"N of N scenes match\"\n"
    "  hostsim DLL                the same: a DLL dropped on hostsim.exe is checked\n"
    "  hostsim [--dll DLL] SCENE  play a scene file and write every call the DLL makes\n"
    "\n"
    "options:\n"
    "  --elements FILE       with --check: the DLL's element table must be that of FILE; with a\n"
    "                        scene: FILE's rows are written into the entity after each init\n"
    "  --time-limit SECONDS  with --check: how long a scene may take (default 20)\n"
    "  --help, -h, /?        this text\n"
    "\n"
    "for the project's own tests:\n"
    "  --mxcsr WORD          the MXCSR the host thread holds in calls into the entity\n"
    "  --random-scene SEED   print the random scene of SEED\n"
    "  --random-trace SEED   play it\n"
    "  --parity FIRST COUNT  one line per seed from FIRST: the seed and its trace's hash\n"
    "  --host-mxcsrs         the MXCSR values of awkward host threads, one a line\n"
    "\n"
    "exit status: 0 done (for --check: every scene played to its end and matched); 1 a scene or\n"
    "the check failed, or the output could not be written; 2 a mistake on the command line, or a\n"
    "file that cannot be read or loaded.\n";

// A mistake on the command line: one line naming the word, and the usage status.
int Mistake(const std::string& what) {
    std::fprintf(stderr, "hostsim: %s (see --help)\n", what.c_str());
    return 2;
}

bool IsHelp(const char* word) { return Is(word, "--help") || Is(word, "-h") || Is(word, "/?"); }

// A file name that ends in .dll, in any case: a DLL dropped on the program.
bool IsDllName(const char* word) {
    const size_t length = std::strlen(word);
    if (length < 4) return false;
    std::string end(word + length - 4);
    for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return end == ".dll";
}

bool TakesValue(const char* word) {
    return Is(word, "--dll") || Is(word, "--mxcsr") || Is(word, "--elements") || Is(word, "--time-limit");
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

}  // namespace

int RunHostsim(int argc, char** argv, HostsimPreparation prepare) {
    preparation = prepare;
    for (int i = 1; i < argc; ++i) {
        if (IsHelp(argv[i])) {
            std::fputs(kHelp, stdout);
            return StandardOutputWritten("hostsim") ? 0 : 1;
        }
    }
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
            int status = kStatusUsage;
            if (!ReadElementTableOrSay(a[1], table, "hostsim", &status)) {
                return status;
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
        std::fputs(kHelp, stderr);
        return 2;
    }
    if (count == 1 && TakesValue(a[0])) {
        return Mistake(std::string(a[0]) + " takes a value");
    }
    // A DLL dropped on the program, or named alone, is checked.
    const bool dropped = count == 1 && IsDllName(a[0]);
    if (count == 1 && Is(a[0], "--host-mxcsrs")) {
        for (uint32_t value : kHostMxcsrs) {
            out.Hex(value).EndLine();
        }
        return Finished(true);
    }
    const bool check = Is(a[0], "--check") || dropped;
    if (check && count <= 2) {
        if (dropped) {
            dll = a[0];
        } else if (count == 2) {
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
    const bool seeded = Is(a[0], "--random-scene") || Is(a[0], "--random-trace");
    if (seeded && (count != 2 || !ParseInt(a[1], first))) {
        return Mistake(std::string(a[0]) + " takes a seed, a whole number, not " + (count > 1 ? a[1] : "nothing"));
    }
    if (count == 1 && Is(a[0], kProbeEntityOption)) {
        return ProbeEntityInChild(elements);
    }
    // An element table is written only into this module's lens flare, never into foreign memory.
    if (elements && !entity_calls::TableMayBeWritten("hostsim")) {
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
    if (Is(a[0], "--parity")) {
        return Mistake("--parity takes a first seed and a count");
    }
    if (a[0][0] == '-' && a[0][1] == '-') {
        return Mistake("unknown option " + std::string(a[0]));
    }
    if (count != 1) {
        return Mistake("one scene at a time, not " + std::string(a[0]) + " and " + a[1]);
    }
    std::string scene, problem;
    if (!ReadSceneFile(a[0], scene, problem)) {
        std::fprintf(stderr, "hostsim: %s: %s\n", a[0], problem.c_str());
        return 2;
    }
    return Play(scene.c_str(), a[0]);
}
