#include "tools/hostsim/scene_check.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/dll_file/flare_section.h"
#include "tools/elements/flare_elements_of.h"
#include "tools/entity_calls/entity_calls.h"
#include "tools/hostsim/child_process.h"
#include "tools/hostsim/committed_scenes.h"
#include "tools/scene_player/random_scene.h"
#include "tools/scene_player/simulator.h"
#include "tools/scene_player/text_out.h"

namespace {

constexpr size_t kTraceCapacity = 4 << 20;
char trace[kTraceCapacity];
// How much the process heap may grow over a scene before it is named: far above what the
// simulator's own strings take, far below a leak of every frame.
constexpr uint64_t kLeakAllowance = uint64_t{16} << 20;
// The child's last line when its scene played to the end.
constexpr const char kPlayedMark[] = "--- hostsim child played to the end\n";
// The probe's answers.
constexpr const char kNotLensFlare[] = "not a lens flare: ";
constexpr const char kLensFlare[] = "lens flare, first row unlike the built-in table's, and the file's:";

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

// The rows, from 0, where `rows` are not `table`'s.
std::vector<int> RowsUnlike(const FlareElement* rows, const ElementTable& table) {
    FlareElement expected[kFlareElementCount];
    FlareElementsOf(table, expected);
    std::vector<int> unlike;
    for (int i = 0; i < kFlareElementCount; ++i) {
        if (std::memcmp(&rows[i], &expected[i], sizeof rows[i]) != 0) unlike.push_back(i);
    }
    return unlike;
}

// The first row of `rows` that is not `table`'s; -1 when all 17 are.
int FirstRowUnlike(const FlareElement* rows, const ElementTable& table) {
    const std::vector<int> unlike = RowsUnlike(rows, table);
    return unlike.empty() ? -1 : unlike.front();
}

// "row 3 differs" or "rows 3 and 17 differ", counting from 1 as the table file does.
std::string RowsDiffer(const std::vector<int>& rows) {
    std::string text = rows.size() == 1 ? "row " : "rows ";
    for (size_t i = 0; i < rows.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == rows.size() ? " and " : ", ") + std::to_string(rows[i] + 1);
    }
    return text + (rows.size() == 1 ? " differs" : " differ");
}

// The DLL's own element table, read from its .flare section in the file, without loading it.
struct DllTable {
    bool inSection = false;
    FlareElement rows[kFlareElementCount] = {};
};

DllTable ReadDllTable() {
    DllTable table;
    if (!entity_calls::LoadsDlls()) return table;
    LensFlareFile file;
    std::string problem, noTable;
    if (ReadLensFlareFile(entity_calls::ModulePath(), file, problem, noTable) && file.hasTable) {
        file.ReadRows(table.rows);
        table.inSection = true;
    }
    return table;
}

// What the module compiled into this program does with `rows` in the scene `text`: the trace a
// DLL with that table must write.
std::string ReferenceTrace(const char* text, const char* name, const FlareElement (&rows)[kFlareElementCount],
                           const std::optional<uint32_t>& mxcsr) {
    entity_calls::CallLinkedModule(true);
    TextOut out;
    out.CaptureInto(trace, kTraceCapacity);
    {
        Simulator simulator(out);
        if (mxcsr) simulator.SetHostMxcsr(*mxcsr);
        simulator.SetElementRows(rows);
        simulator.Run(text, name);
    }
    const size_t length = out.Release();
    entity_calls::CallLinkedModule(false);
    return std::string(trace, length);
}

// Random scene `seed`, written into `sceneText`.
char sceneText[1 << 20];
const char* RandomScene(uint32_t seed) {
    WriteRandomScene(seed, sceneText, sizeof sceneText);
    return sceneText;
}

// The hash of random scene `seed`'s trace, played by whatever entity_calls calls now, with
// `rows` written into the entity after each init when given.
uint64_t RandomSceneHash(uint32_t seed, const std::optional<uint32_t>& mxcsr,
                         const FlareElement (*rows)[kFlareElementCount], const std::optional<ElementTable>& elements) {
    TextOut out;
    out.SetEcho(false);
    out.ResetHash();
    Simulator simulator(out);
    if (mxcsr) simulator.SetHostMxcsr(*mxcsr);
    if (rows != nullptr) simulator.SetElementRows(*rows);
    if (elements) simulator.SetElements(*elements);
    simulator.Run(RandomScene(seed), "random scene");
    return out.Hash();
}

bool BuiltInTable(ElementTable& table) {
    std::vector<std::string> faults;
    return ParseElementTable(kBuiltInElementTable, "flare_elements.txt", table, faults);
}

// How far a child's trace got before it stopped: " (in the step STEP, after line N of its
// trace)", STEP the last line of the scene it began; nothing when it wrote none.
std::string WhereItStopped(const ChildRun& run) {
    const std::string& output = run.output;
    const size_t end = output.rfind('\n');
    if (end == std::string::npos) return "";
    const long lines = static_cast<long>(std::count(output.begin(), output.begin() + static_cast<long>(end), '\n')) + 1;
    std::string step;
    for (size_t at = 0; at < end;) {
        const size_t next = output.find('\n', at);
        if (output[at] != ' ') step = output.substr(at, next - at);
        at = next + 1;
    }
    return " (in the step " + step + ", after line " + std::to_string(lines) + " of its trace)";
}

// What a child run that did not end as it should says, for the scene's line; empty when it
// played to the end.
std::string Failure(const ChildRun& run, int seconds, const char* what) {
    switch (run.end) {
        case ChildRun::End::kNotStarted: return "cannot play it: " + run.fault;
        case ChildRun::End::kTimedOut:
            return std::string(what) +
                   (run.fault.empty() ? " did not return within " + std::to_string(seconds) + " s" : ": " + run.fault);
        case ChildRun::End::kCrashed: return std::string(what) + " crashed (" + run.fault + ")";
        case ChildRun::End::kExited: break;
    }
    const size_t mark = run.output.rfind(kPlayedMark);
    if (mark != std::string::npos && mark + std::strlen(kPlayedMark) == run.output.size() && run.status == 0) {
        return "";
    }
    return std::string(what) + " ended the process (status " + std::to_string(run.status) + ")";
}

// The check's report, line by line as it goes; the first write that fails is remembered.
std::string reportFailure;

void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Say(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    char line[1024];
    const int length = std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    const size_t size = length < 0 ? 0 : std::min(static_cast<size_t>(length), sizeof line - 1);
    errno = 0;
    const bool written = std::fwrite(line, 1, size, stdout) == size && std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (!written && reportFailure.empty()) reportFailure = errno != 0 ? std::strerror(errno) : "a write failed";
}

// Plays the checked random scenes through the module in one child and compares each trace's
// hash with the module's compiled in, run with `rows`; the first that differs is played again
// whole, and its first differing line named. The number that matched.
int CheckRandomScenes(const std::vector<std::string>& passed, int seconds, const char* what,
                      const FlareElement (&rows)[kFlareElementCount], const std::optional<uint32_t>& mxcsr) {
    std::vector<std::string> arguments = passed;
    arguments.insert(arguments.end(), {kPlayRandomOption, std::to_string(kFirstCheckedSeed)});
    const ChildRun run = RunThisProgram(arguments, seconds);
    const std::string failure = Failure(run, seconds, what);
    const char* line = run.output.c_str();
    const uint32_t last = kFirstCheckedSeed + kCheckedRandomScenes - 1;
    int matching = 0;
    entity_calls::CallLinkedModule(true);
    uint32_t seed = kFirstCheckedSeed;
    bool differs = false;
    for (; seed <= last; ++seed) {
        unsigned played = 0;
        unsigned long long hash = 0;
        if (std::sscanf(line, "%u %llx", &played, &hash) != 2 || played != seed) break;
        differs = hash != RandomSceneHash(seed, mxcsr, &rows, std::nullopt);
        if (differs) break;
        ++matching;
        line = std::strchr(line, '\n') + 1;
    }
    entity_calls::CallLinkedModule(false);
    if (!differs && failure.empty() && seed > last) {
        Say("match    random scenes %u to %u\n", kFirstCheckedSeed, last);
        return matching;
    }
    if (!differs) {
        if (seed > last) {
            Say("FAILS    random scenes %u to %u: %s\n", kFirstCheckedSeed, last, failure.c_str());
        } else {
            Say("FAILS    random scene %u: %s\n", seed, failure.empty() ? "it wrote no trace" : failure.c_str());
        }
        return matching;
    }
    // The scene whose hash differs, played again whole to name its first line that differs.
    arguments = passed;
    arguments.insert(arguments.end(), {"--random-trace", std::to_string(seed)});
    const ChildRun whole = RunThisProgram(arguments, seconds);
    const std::string expected = ReferenceTrace(RandomScene(seed), "random scene", rows, mxcsr);
    int number = 0;
    const size_t start = FirstDifference(expected.c_str(), whole.output.c_str(), number);
    Say("DIFFERS  random scene %u, first at line %d of its trace (hostsim --random-scene %u prints it)\n", seed, number,
        seed);
    Say("  expected: %s\n", LineAt(expected.c_str(), start).c_str());
    Say("  %s: %s\n", entity_calls::LoadsDlls() ? "this DLL" : "this module",
        LineAt(whole.output.c_str(), start).c_str());
    return matching;
}

}  // namespace

int PlayCommittedSceneInChild(int index, const std::optional<uint32_t>& mxcsr,
                              const std::optional<ElementTable>& elements) {
    if (index < 0 || index >= kCommittedSceneCount) return kStatusUsage;
    ReportCrashesOnStandardOutput();
    const int threadsBefore = RunningThreads();
    const uint64_t heapBefore = ProcessHeapInUse();
    // The trace goes out line by line, so that a scene that hangs is named by how far it got.
    TextOut out;
    out.SetFlushEachLine(true);
    {
        Simulator simulator(out);
        if (mxcsr) simulator.SetHostMxcsr(*mxcsr);
        if (elements) simulator.SetElements(*elements);
        simulator.Run(kCommittedScenes[index].scene, kCommittedScenes[index].name);
    }
    // A thread the entity started, still running once the scene has ended, is the host's to
    // live with: a line of the trace.
    const int left = RunningThreads() - threadsBefore;
    if (left > 0) out.Text("  ").Int(left).Text(left == 1 ? " thread" : " threads").Text(" still running").EndLine();
    // Memory the entity kept once it was destroyed, beyond what the host's own bookkeeping may
    // take, is a leak the host pays for in every level it loads.
    const uint64_t heapAfter = ProcessHeapInUse();
    if (heapAfter > heapBefore + kLeakAllowance) {
        out.Text("  the process heap grew by ").Unsigned(static_cast<uint32_t>((heapAfter - heapBefore) >> 20));
        out.Text(" MiB during the scene").EndLine();
    }
    const bool written = out.Flush() && std::fputs(kPlayedMark, stdout) >= 0;
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}

int PlayRandomScenesInChild(uint32_t first, const std::optional<uint32_t>& mxcsr,
                            const std::optional<ElementTable>& elements) {
    ReportCrashesOnStandardOutput();
    for (uint32_t seed = first; seed - first < kCheckedRandomScenes; ++seed) {
        const uint64_t hash = RandomSceneHash(seed, mxcsr, nullptr, elements);
        if (std::printf("%u %016llx\n", seed, static_cast<unsigned long long>(hash)) < 0 || std::fflush(stdout) != 0) {
            return kStatusUsage;
        }
    }
    const bool written = std::fputs(kPlayedMark, stdout) >= 0;
    return written && std::fflush(stdout) == 0 ? kStatusDone : kStatusUsage;
}

int ProbeEntityInChild(const std::optional<ElementTable>& elements) {
    ReportCrashesOnStandardOutput();
    FlareElement rows[kFlareElementCount];
    std::string problem;
    ElementTable builtIn;
    if (!entity_calls::ProbeLensFlare(rows, problem)) {
        Say("%s%s\n", kNotLensFlare, problem.c_str());
    } else if (!BuiltInTable(builtIn)) {
        Say("%sthe built-in table cannot be read\n", kNotLensFlare);
    } else {
        Say("%s %d %d\n", kLensFlare, FirstRowUnlike(rows, builtIn), elements ? FirstRowUnlike(rows, *elements) : -1);
    }
    std::fputs(kPlayedMark, stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int CheckCommittedScenes(const CheckSettings& settings) {
    if (!entity_calls::LocateModule(settings.dll)) {
        std::fprintf(stderr, "hostsim: %s: %s\n", entity_calls::ModulePath(), entity_calls::LoadProblem());
        return entity_calls::LoadProblemStatus();
    }
    const char* what = entity_calls::LoadsDlls() ? "the DLL" : "the module";
    const std::string module = entity_calls::LoadsDlls() ? entity_calls::ModulePath() : "the linked module";
    std::vector<std::string> passed;
    if (entity_calls::LoadsDlls()) passed = {"--dll", entity_calls::ModulePath()};
    if (settings.mxcsr) passed.insert(passed.end(), {"--mxcsr", std::to_string(*settings.mxcsr)});
    if (settings.elements) passed.insert(passed.end(), {"--elements", settings.elementsFile});
    const int seconds = settings.timeLimitSeconds;

    // What the module's entity is, before any scene: a load that fails is said once, here.
    std::vector<std::string> probeArguments = passed;
    probeArguments.push_back(kProbeEntityOption);
    const ChildRun probe = RunThisProgram(probeArguments, seconds);
    // A DLL that does not load is said by the child in one line; a factory that ends the
    // process is a failure of the check, below.
    if (probe.end == ChildRun::End::kExited && (probe.status == kStatusBadContent || probe.status == kStatusUsage) &&
        probe.output.rfind("hostsim: ", 0) == 0) {
        std::fprintf(stderr, "%s", probe.output.c_str());
        return static_cast<int>(probe.status);
    }
    Say("checking %s\n", entity_calls::LoadedModule());
    const std::string probeFailure = Failure(probe, seconds, what);
    int ownRow = -1, elementsRow = -1;
    const bool lensFlare =
        probeFailure.empty() &&
        std::sscanf(probe.output.c_str(), (std::string(kLensFlare) + " %d %d").c_str(), &ownRow, &elementsRow) == 2;
    ElementTable builtIn;
    if (!BuiltInTable(builtIn)) {
        std::fprintf(stderr, "hostsim: the built-in element table compiled into this program cannot be read\n");
        return 2;
    }
    const DllTable own = ReadDllTable();
    const std::vector<int> ownRows = own.inSection ? RowsUnlike(own.rows, builtIn) : std::vector<int>();
    if (settings.elements) {
        const char* file = settings.elementsFile.c_str();
        if (own.inSection) {
            const int fileRow = FirstRowUnlike(own.rows, *settings.elements);
            if (fileRow >= 0) {
                std::fprintf(stderr, "hostsim: %s: its element table is not that of %s: row %d differs\n",
                             module.c_str(), file, fileRow + 1);
                return kStatusBadContent;
            }
        } else if (!lensFlare) {
            std::fprintf(
                stderr, "hostsim: %s: %s; --check --elements checks only a lens flare's table\n", module.c_str(),
                probeFailure.empty() ? probe.output.substr(0, probe.output.find('\n')).c_str() : probeFailure.c_str());
            return kStatusBadContent;
        } else if (elementsRow >= 0) {
            std::fprintf(stderr, "hostsim: %s: its element table is not that of %s: row %d differs\n", module.c_str(),
                         file, elementsRow + 1);
            return kStatusBadContent;
        } else if (ownRow >= 0) {
            std::fprintf(stderr,
                         "hostsim: %s: its element table is %s's, which is not the built-in one, and it has no %s "
                         "section to hold it to; only a DLL with the built-in table can be checked\n",
                         module.c_str(), file, kFlareSectionName);
            return kStatusBadContent;
        }
    }
    // A DLL with a table of its own is held to what the module does with that table.
    const bool toReference = !ownRows.empty();
    bool failed = false;
    // A hang ends the check at once: every other scene would wait as long.
    const bool probeHung = probe.end == ChildRun::End::kTimedOut;
    if (!probeFailure.empty()) {
        Say("FAILS    attaching an entity to a probing host: %s%s\n", probeFailure.c_str(),
            probeHung ? "; no scene was played" : "");
        failed = true;
    }

    int matching = 0;
    bool hungInScene = false;
    for (int s = 0; s < kCommittedSceneCount && !probeHung; ++s) {
        const CommittedScene& scene = kCommittedScenes[s];
        std::vector<std::string> arguments = passed;
        arguments.insert(arguments.end(), {kPlayCommittedOption, std::to_string(s)});
        ChildRun run = RunThisProgram(arguments, seconds);
        const std::string failure = Failure(run, seconds, what);
        if (!failure.empty()) {
            const bool hung = run.end == ChildRun::End::kTimedOut;
            Say("FAILS    %s: %s%s\n", scene.name, failure.c_str(),
                hung ? (WhereItStopped(run) + "; the remaining scenes were not played").c_str() : "");
            failed = true;
            hungInScene = hung;
            if (hung) break;
            continue;
        }
        run.output.resize(run.output.size() - std::strlen(kPlayedMark));
        const char* played = run.output.c_str();
        const std::string reference =
            toReference ? ReferenceTrace(scene.scene, scene.name, own.rows, settings.mxcsr) : "";
        const char* expected = toReference ? reference.c_str() : scene.trace;
        if (std::strcmp(expected, played) == 0) {
            Say("match    %s\n", scene.name);
            ++matching;
            continue;
        }
        int line = 0;
        const size_t start = FirstDifference(expected, played, line);
        Say("DIFFERS  %s, first at line %d of its trace\n", scene.name, line);
        Say("  expected: %s\n", LineAt(expected, start).c_str());
        Say("  %s: %s\n", entity_calls::LoadsDlls() ? "this DLL" : "this module", LineAt(played, start).c_str());
    }
    int randomMatching = 0;
    if (!probeHung && !hungInScene) {
        FlareElement referenceRows[kFlareElementCount];
        if (settings.elements) {
            FlareElementsOf(*settings.elements, referenceRows);
        } else if (own.inSection) {
            std::memcpy(referenceRows, own.rows, sizeof referenceRows);
        } else {
            FlareElementsOf(builtIn, referenceRows);
        }
        randomMatching = CheckRandomScenes(passed, seconds, what, referenceRows, settings.mxcsr);
        failed |= randomMatching != static_cast<int>(kCheckedRandomScenes);
    }
    if (matching != kCommittedSceneCount && !own.inSection && lensFlare && ownRow >= 0) {
        Say("%s has an element table of its own: row %d differs from the built-in table, so its frames differ from "
            "the committed traces\n",
            module.c_str(), ownRow + 1);
    }
    const std::string table = !entity_calls::LoadsDlls() ? ""
                              : !own.inSection ? std::string("; element table: the DLL has no ") + kFlareSectionName +
                                                     " section, so it is held to the built-in one"
                              : ownRows.empty()
                                  ? "; element table: the built-in one"
                                  : "; element table: its own, " + RowsDiffer(ownRows) + " from the built-in";
    Say("%d of %d scenes and %d of %u random scenes match%s\n", matching, kCommittedSceneCount, randomMatching,
        kCheckedRandomScenes, table.c_str());
    if (!reportFailure.empty()) {
        std::fprintf(stderr, "hostsim: cannot write to standard output: %s\n", reportFailure.c_str());
        return kStatusUsage;
    }
    return matching == kCommittedSceneCount && !failed ? kStatusDone : kStatusBadContent;
}
