#include "tools/hostsim/scene_check.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <future>
#include <string>
#include <vector>

#include "tools/hostsim/check_child.h"
#include "tools/hostsim/check_tables.h"
#include "tools/hostsim/child_process.h"
#include "tools/hostsim/child_report.h"
#include "tools/hostsim/committed_scenes.h"
#include "tools/hostsim/import_check.h"
#include "tools/hostsim/random_scene_play.h"
#include "tools/lib/dll_file/flare_section.h"
#include "tools/lib/entity_calls/entity_calls.h"
#include "tools/lib/files/standard_text.h"
#include "tools/lib/scene_player/simulator.h"
#include "tools/lib/scene_player/text_out.h"

namespace {

// The longest trace the check compares: a long play's, with room to spare.
constexpr size_t kTraceCapacity = 64 << 20;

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

// What the module compiled into this program does with `rows` in the scene `text`: the trace a
// DLL with that table must write.
std::string ReferenceTrace(const char* text, const char* name, const FlareElement (&rows)[kFlareElementCount],
                           const std::optional<uint32_t>& mxcsr) {
    static char trace[kTraceCapacity];
    TextOut out;
    out.CaptureInto(trace, kTraceCapacity);
    {
        Simulator simulator(out, nullptr, entity_calls::Linked());
        if (mxcsr) simulator.SetHostMxcsr(*mxcsr);
        simulator.SetElementRows(rows);
        simulator.SetStopsInTrace(kSceneStoppedMark);
        simulator.Run(text, name);
    }
    const size_t length = out.Release();
    return std::string(trace, length);
}

// Whether the module's drawing pass runs in the trace: it saves the render states first, and
// only it reads the element table. A trace without it is every table's.
bool RunsDrawingPass(const char* trace) { return std::strstr(trace, "renderer.GetRenderState(") != nullptr; }

// The check's report, line by line as it goes; the first write that fails is remembered.
std::string reportFailure;

void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Say(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    char line[2048];
    const int length = std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    const size_t size = length < 0 ? 0 : std::min(static_cast<size_t>(length), sizeof line - 1);
    errno = 0;
    const bool written = WriteText(stdout, line, size) && std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (!written && reportFailure.empty()) reportFailure = errno != 0 ? std::strerror(errno) : "a write failed";
}

// What every child of one check shares.
struct Check {
    std::vector<std::string> passed;  // the options each child gets
    int seconds = 0;
    const char* what = "";  // "the DLL" or "the module"
    std::optional<uint32_t> mxcsr;
    FlareElement rows[kFlareElementCount] = {};  // the table the module is held to
    bool builtInRows = true;                     // and whether it is the built-in one

    ChildRun Run(std::vector<std::string> part) const {
        std::vector<std::string> arguments = passed;
        arguments.insert(arguments.end(), part.begin(), part.end());
        return RunThisProgram(arguments, seconds);
    }
};

const char* Side() { return entity_calls::LoadsDlls() ? "this DLL" : "this module"; }

// "FAILS    LABEL: failure" for each of the report's failures; whether there were any.
bool SayFailures(const char* label, const ChildReport& report, const std::string& extra = "") {
    for (size_t i = 0; i < report.failures.size(); ++i) {
        const bool last = i + 1 == report.failures.size();
        Say("FAILS    %s: %s%s\n", label, report.failures[i].words.c_str(), last ? extra.c_str() : "");
    }
    return !report.failures.empty();
}

// The two traces' first line that differs, both sides shown, after `heading`.
void SayDifference(const std::string& heading, const std::string& expected, const std::string& played,
                   const std::string& after = "") {
    int line = 0;
    const size_t start = FirstDifference(expected.c_str(), played.c_str(), line);
    Say("DIFFERS  %s, first at line %d of its trace%s\n", heading.c_str(), line, after.c_str());
    const std::string theirs = LineAt(played.c_str(), start);
    Say("  expected: %s\n", LineAt(expected.c_str(), start).c_str());
    Say("  %s: %s\n", Side(),
        theirs.empty() && start >= played.size() ? "(its trace ends before this line)" : theirs.c_str());
}

// Random scene `seed` played again whole, alone and then after the scenes before it in the
// check, to name its first line that differs, and from which scenes on it needs to be played.
void SayRandomDifference(const Check& check, uint32_t seed) {
    const std::string expected = ReferenceTrace(RandomScene(seed), "random scene", check.rows, check.mxcsr);
    const std::string name = "random scene " + std::to_string(seed);
    const ChildRun alone = check.Run({kReplayRandomOption, std::to_string(seed), std::to_string(seed)});
    const ChildReport report = ReadChildRun(alone, check.seconds, check.what);
    if (report.body != expected || !report.failures.empty()) {
        SayDifference(name, expected, report.body, " (hostsim --random-scene " + std::to_string(seed) + " prints it)");
        SayFailures(name.c_str(), report);
        return;
    }
    if (seed > kFirstCheckedSeed) {
        const ChildRun after =
            check.Run({kReplayRandomOption, std::to_string(kFirstCheckedSeed), std::to_string(seed)});
        const ChildReport played = ReadChildRun(after, check.seconds, check.what);
        if (played.body != expected || !played.failures.empty()) {
            SayDifference(name, expected, played.body,
                          ", but only when random scenes " + std::to_string(kFirstCheckedSeed) + " to " +
                              std::to_string(seed - 1) + " are played before it in the same process (hostsim " +
                              kReplayRandomOption + " " + std::to_string(kFirstCheckedSeed) + " " +
                              std::to_string(seed) + " plays them so; --random-scene N prints each)");
            SayFailures(name.c_str(), played);
            return;
        }
    }
    Say("DIFFERS  %s: its trace differs in the check, yet it matches when played again, alone and after the scenes "
        "before it: %s does not play the same scene the same way each time\n",
        name.c_str(), check.what);
}

// Compares the hash of each checked random scene, as the `child` playing them all wrote it, with
// the module's compiled in, run with the check's rows; the first that differs is played again
// whole, and its first differing line named. The number that matched.
int CheckRandomScenes(const Check& check, std::future<ChildRun>& child) {
    // The module's own hashes are worked out while the child plays.
    const uint32_t last = kFirstCheckedSeed + kCheckedRandomScenes - 1;
    std::vector<uint64_t> expected;
    for (uint32_t seed = kFirstCheckedSeed; seed <= last; ++seed) {
        expected.push_back(RandomSceneHash(seed, check.mxcsr, &check.rows, entity_calls::Linked()));
    }
    const ChildRun run = child.get();
    const ChildReport report = ReadChildRun(run, check.seconds, check.what);
    const char* line = report.body.c_str();
    int matching = 0;
    uint32_t seed = kFirstCheckedSeed;
    bool differs = false;
    for (; seed <= last; ++seed) {
        unsigned played = 0;
        unsigned long long hash = 0;
        if (std::sscanf(line, "%u %llx", &played, &hash) != 2 || played != seed) break;
        differs = hash != expected[seed - kFirstCheckedSeed];
        if (differs) break;
        ++matching;
        // A child that died in the middle of a line leaves it without its end.
        const char* end = std::strchr(line, '\n');
        if (end == nullptr) {
            ++seed;
            break;
        }
        line = end + 1;
    }
    const std::string range = "random scenes " + std::to_string(kFirstCheckedSeed) + " to " + std::to_string(last);
    if (differs) {
        SayRandomDifference(check, seed);
        return matching;
    }
    if (seed <= last) {
        // The scene it was playing when it stopped.
        const std::string scene = "random scene " + std::to_string(seed);
        if (!SayFailures(scene.c_str(), report))
            Say("FAILS    %s: %s wrote no hash for it\n", scene.c_str(), check.what);
        return matching;
    }
    // Hashes that agree from a run that broke the host's state are no match.
    if (SayFailures(range.c_str(), report)) return 0;
    Say("match    %s\n", range.c_str());
    return matching;
}

}  // namespace

int RunCheck(const CheckSettings& settings) {
    if (!entity_calls::LocateModule(settings.dll)) {
        PrintText(stderr, "hostsim: %s: %s\n", entity_calls::ModulePath(), entity_calls::LoadProblem());
        return entity_calls::LoadProblemStatus();
    }
    Check check;
    check.what = entity_calls::LoadsDlls() ? "the DLL" : "the module";
    const std::string module = entity_calls::LoadsDlls() ? entity_calls::ModulePath() : "the linked module";
    if (entity_calls::LoadsDlls()) check.passed = {"--dll", entity_calls::ModulePath()};
    if (settings.mxcsr) check.passed.insert(check.passed.end(), {"--mxcsr", std::to_string(*settings.mxcsr)});
    check.mxcsr = settings.mxcsr;
    check.seconds = settings.timeLimitSeconds;

    // What the module's entity is, before any scene: a load that fails is said once, here.
    const ChildRun probeRun = check.Run({kProbeEntityOption});
    const ChildReport probe = ReadChildRun(probeRun, check.seconds, check.what);
    if (!probe.refused.empty()) {
        PrintText(stderr, "%s\n", probe.refused.c_str());
        return probeRun.end == ChildRun::End::kExited ? static_cast<int>(probeRun.status) : kStatusBadContent;
    }
    Say("checking %s\n", entity_calls::LoadedModule());
    CheckTables tables;
    std::string refusal;
    const int tableStatus = ReconcileTables(settings, probe, module, tables, refusal);
    if (tableStatus != kStatusDone) {
        PrintText(stderr, "%s\n", refusal.c_str());
        return tableStatus;
    }
    const DllTable& own = tables.own;
    std::memcpy(check.rows, tables.heldTo, sizeof check.rows);
    check.builtInRows = tables.builtInRows;

    bool failed = false;
    if (entity_calls::LoadsDlls()) {
        bool importsFail = false;
        for (const std::string& line : ImportLines(entity_calls::ModulePath(), importsFail)) Say("%s\n", line.c_str());
        failed |= importsFail;
    }
    // A section that is there but cannot be read is a bake gone wrong.
    if (!own.inSection && own.sectionPresent) {
        Say("FAILS    the DLL's element table: %s\n", own.missing.c_str());
        failed = true;
    }
    // A hang ends the check at once: every other scene would wait as long.
    const char* probeLabel =
        probe.stage <= ChildReport::Stage::kLoading ? "loading the DLL" : "attaching an entity to a probing host";
    if (SayFailures(probeLabel, probe, probe.hung ? "; no scene was played" : "")) failed = true;
    if (tables.lensFlare && own.inSection) {
        const std::vector<int> unlike = RowsUnlike(tables.entityRows, own.rows);
        if (!unlike.empty()) {
            Say("FAILS    attaching an entity to a probing host: its entity's element table after init is not the "
                "one its %s section holds: %s\n",
                kFlareSectionName, RowsDiffer(unlike).c_str());
            failed = true;
        }
    }

    int matching = 0;
    bool hung = probe.hung;
    // The long plays and the random scenes take seconds of one core each: they play beside the
    // others.
    std::vector<std::future<ChildRun>> longPlays;
    std::future<ChildRun> randomScenes;
    if (!hung) {
        for (int s = kFirstLongScene; s < kCommittedSceneCount; ++s) {
            longPlays.push_back(std::async(std::launch::async, [&check, s] {
                return check.Run({kPlayCommittedOption, std::to_string(s)});
            }));
        }
        randomScenes = std::async(std::launch::async, [&check] {
            return check.Run({kPlayRandomOption, std::to_string(kFirstCheckedSeed)});
        });
    }
    for (int s = 0; s < kCommittedSceneCount && !hung; ++s) {
        const CommittedScene& scene = kCommittedScenes[s];
        const ChildRun run = s >= kFirstLongScene ? longPlays[static_cast<size_t>(s - kFirstLongScene)].get()
                                                  : check.Run({kPlayCommittedOption, std::to_string(s)});
        const ChildReport report = ReadChildRun(run, check.seconds, check.what);
        hung = report.hung;
        const std::string reference = check.builtInRows || !RunsDrawingPass(scene.trace)
                                          ? scene.trace
                                          : ReferenceTrace(scene.scene, scene.name, check.rows, check.mxcsr);
        const bool same = report.body == reference;
        if (!same && report.stage >= ChildReport::Stage::kUnloading) {
            SayDifference(scene.name, reference, report.body);
        }
        const std::string where = report.stage == ChildReport::Stage::kPlaying ? WhereItStopped(report.body) : "";
        if (SayFailures(scene.name, report, where + (hung ? "; the check went no further" : ""))) {
            failed = true;
            continue;
        }
        if (!same) continue;
        Say("match    %s\n", scene.name);
        ++matching;
    }
    int randomMatching = 0;
    if (!hung) {
        randomMatching = CheckRandomScenes(check, randomScenes);
        failed |= randomMatching != static_cast<int>(kCheckedRandomScenes);
    }
    if (matching != kCommittedSceneCount && !own.inSection && tables.lensFlare && !tables.entityOwn.empty()) {
        Say("%s has an element table of its own: row %d differs from the built-in table, so its frames differ from "
            "the committed traces\n",
            module.c_str(), tables.entityOwn.front() + 1);
    }
    const std::string table =
        !entity_calls::LoadsDlls() ? ""
        : !own.inSection           ? "; element table: " + DllOwn(own.missing) + ", so it is held to the built-in one"
        : tables.ownRows.empty()   ? "; element table: the built-in one"
                                   : "; element table: its own, " + RowsDiffer(tables.ownRows) + " from the built-in";
    Say("%d of %d scenes and %d of %u random scenes match%s\n", matching, kCommittedSceneCount, randomMatching,
        kCheckedRandomScenes, table.c_str());
    if (!reportFailure.empty()) {
        PrintText(stderr, "hostsim: cannot write to standard output: %s\n", reportFailure.c_str());
        return kStatusUsageOrAccess;
    }
    return matching == kCommittedSceneCount && !failed ? kStatusDone : kStatusBadContent;
}
