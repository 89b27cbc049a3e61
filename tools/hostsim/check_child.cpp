#include "tools/hostsim/check_child.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "flare/flare_element.h"
#include "platform/mxcsr.h"
#include "tools/hostsim/child_process.h"
#include "tools/hostsim/committed_scenes.h"
#include "tools/hostsim/held_state.h"
#include "tools/hostsim/random_scene_play.h"
#include "tools/lib/entity_calls/entity_calls.h"
#include "tools/lib/files/standard_text.h"
#include "tools/lib/program/exit_status.h"
#include "tools/lib/scene_player/simulator.h"
#include "tools/lib/scene_player/text_out.h"
#include "tools/lib/thread_state/direction_flag.h"
#include "tools/lib/thread_state/x87_control_word.h"

namespace {

// The thread's state that a host expects to find as it left it after loading or unloading a DLL.
struct ThreadState {
    uint16_t x87Control;
    uint16_t x87Tags;
    uint16_t x87Flags;
    uint32_t mxcsr;
    bool directionFlag;
    bool alignmentCheck;
};

ThreadState ReadThreadState() {
    return {X87ControlWord(),      X87TagWord(),       X87StatusFlags(),
            platform::ReadMxcsr(), DirectionFlagSet(), AlignmentCheckSet()};
}

// A line for each part of the state that is not as it was, which is then put back.
void NoteThreadState(TextOut& out, const ThreadState& before, const char* when) {
    const ThreadState now = ReadThreadState();
    if (now.x87Control != before.x87Control) {
        out.Text("  x87 control word ").Hex(now.x87Control).Text(" ").Text(when).Text(", the host's was ");
        out.Hex(before.x87Control).EndLine();
        SetX87ControlWord(before.x87Control);
    }
    const int depth = X87StackDepth(now.x87Tags);
    if (depth != 0) {
        out.Text("  x87 register stack holds ").Int(depth).Text(depth == 1 ? " value " : " values ").Text(when);
        out.EndLine();
        EmptyX87Stack();
    }
    if (now.mxcsr != before.mxcsr) {
        out.Text("  mxcsr ").Hex(now.mxcsr).Text(" ").Text(when).Text(", the host's was ").Hex(before.mxcsr).EndLine();
        platform::WriteMxcsr(before.mxcsr);
    }
    if (now.directionFlag && !before.directionFlag) {
        out.Text("  direction flag set ").Text(when).EndLine();
        ClearDirectionFlag();
    }
    if (now.alignmentCheck && !before.alignmentCheck) {
        out.Text("  alignment-check flag set ").Text(when).EndLine();
        ClearAlignmentCheck();
    }
    if ((now.x87Flags & ~before.x87Flags) != 0) {
        out.Text("  x87 status flags ").Hex(now.x87Flags).Text(" ").Text(when).Text(", the host's were ");
        out.Hex(before.x87Flags).EndLine();
    }
}

// The process heap, said once: a block written past its end breaks the next one's header.
void NoteHeap(TextOut& out, bool& said, const char* when) {
    if (said || ProcessHeapWhole()) return;
    said = true;
    out.Text("  the process heap is broken ").Text(when);
    out.Text(": a block of it was written past its end").EndLine();
}

void NoteHeld(TextOut& out, const std::vector<std::string>& changes) {
    for (const std::string& change : changes) out.Text(change.c_str()).EndLine();
}

// What the process holds that a DLL may leave behind.
struct ProcessState {
    int threads;
    uint64_t privateBytes;
    uint64_t heapBytes;
};

ProcessState ReadProcessState() { return {RunningThreads(), PrivateAddressSpace(), ProcessHeapInUse()}; }

void NoteGrowth(TextOut& out, uint64_t before, uint64_t after, const char* what) {
    if (after <= before + kMemoryAllowance) return;
    out.Text("  ").Text(what).Text(" grew by ").Unsigned(static_cast<uint32_t>((after - before) >> 10));
    out.Text(" KiB from before the DLL was loaded to after it was unloaded").EndLine();
}

// Threads the DLL started and left running once its last entity was destroyed.
void NoteThreads(TextOut& out, const ProcessState& before) {
    const int left = RunningThreads() - before.threads;
    if (left > 0) {
        out.Text("  ").Int(left).Text(left == 1 ? " thread" : " threads");
        out.Text(" the DLL started still running after its last entity was destroyed").EndLine();
    }
}

void NoteMemory(TextOut& out, const ProcessState& before) {
    const ProcessState after = ReadProcessState();
    NoteGrowth(out, before.privateBytes, after.privateBytes, "the process's private memory");
    NoteGrowth(out, before.heapBytes, after.heapBytes, "the process heap in use");
}

// Each part's work, run on a thread with a host thread's stack.
struct Work {
    const ChildPart& part;
    const ChildSettings& settings;
    TextOut& out;
    double idleFrameBudget;  // nanoseconds; 0: any
};

void Configure(Simulator& simulator, const ChildSettings& settings) {
    if (settings.mxcsr) simulator.SetHostMxcsr(*settings.mxcsr);
    simulator.SetStopsInTrace(kSceneStoppedMark);
}

int Probe(Work& work) {
    FlareElement rows[kFlareElementCount];
    std::string problem;
    if (!entity_calls::ProbeLensFlare(rows, problem)) {
        work.out.Text(kNotLensFlare).Text(problem.c_str()).EndLine();
        return kStatusDone;
    }
    uint32_t words[kTableWords];
    std::memcpy(words, rows, sizeof words);
    work.out.Text(kLensFlare);
    for (uint32_t word : words) work.out.Char(' ').Hex(word);
    work.out.EndLine();
    return kStatusDone;
}

// The memory the process holds over a long play, from the first time it is seen going on.
struct LongPlayMemory {
    bool seen = false;
    uint64_t first = 0, most = 0;
};
LongPlayMemory longPlayMemory;

void SayAlive() {
    const uint64_t now = PrivateAddressSpace() + ProcessHeapInUse();
    if (!longPlayMemory.seen) longPlayMemory.first = now;
    longPlayMemory.seen = true;
    longPlayMemory.most = std::max(longPlayMemory.most, now);
    std::fputs(kAliveMark, ChildTrace());
    std::fflush(ChildTrace());
}

// Memory that grows while an entity lives, even if it is given back when the entity goes.
void NoteLongPlayGrowth(TextOut& out) {
    if (!longPlayMemory.seen || longPlayMemory.most <= longPlayMemory.first + kMemoryAllowance) return;
    out.Text("  the process's memory grew by ")
        .Unsigned(static_cast<uint32_t>((longPlayMemory.most - longPlayMemory.first) >> 10));
    out.Text(" KiB during the long play, while its entity lived").EndLine();
}

// The cost of one idle frame of the module compiled into this program, with the simulator's
// own work around it, in nanoseconds: over a quarter of a second or more, so that the
// machine's other work evens out.
double ModuleIdleFrameCost() {
    constexpr int kFrames = 1 << 16;
    constexpr double kShortestNanoseconds = 2.5e8;
    const std::string scene = "create\ninit\nlight 0 -10 1000\nidle " + std::to_string(kFrames) + "\n";
    TextOut quiet;
    quiet.SetEcho(false);
    const auto start = std::chrono::steady_clock::now();
    double frames = 0.0;
    std::chrono::duration<double, std::nano> spent{0.0};
    while (spent.count() < kShortestNanoseconds) {
        Simulator simulator(quiet, nullptr, entity_calls::Linked());
        simulator.Run(scene.c_str(), "the module's own frames");
        frames += kFrames;
        spent = std::chrono::steady_clock::now() - start;
    }
    return spent.count() / frames;
}

int PlayCommitted(Work& work) {
    const CommittedScene& scene = kCommittedScenes[work.part.index];
    Simulator simulator(work.out);
    Configure(simulator, work.settings);
    simulator.SetIdleProgress(SayAlive);
    simulator.SetIdleFrameBudget(work.idleFrameBudget);
    simulator.Run(scene.scene, scene.name);
    return kStatusDone;
}

int RandomScenes(Work& work) {
    for (uint32_t seed = work.part.first; seed - work.part.first < kCheckedRandomScenes; ++seed) {
        const uint64_t hash = RandomSceneHash(seed, work.settings.mxcsr, nullptr, entity_calls::Loaded());
        char digits[20];
        std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
        work.out.Unsigned(seed).Char(' ').Text(digits).EndLine();
        if (work.out.Failed()) return kStatusUsageOrAccess;
    }
    return kStatusDone;
}

int Replay(Work& work) {
    for (uint32_t seed = work.part.first; seed != work.part.last; ++seed) {
        RandomSceneHash(seed, work.settings.mxcsr, nullptr, entity_calls::Loaded());
    }
    Simulator simulator(work.out);
    Configure(simulator, work.settings);
    simulator.Run(RandomScene(work.part.last), "random scene");
    return kStatusDone;
}

int DoWork(void* context) {
    Work& work = *static_cast<Work*>(context);
    switch (work.part.kind) {
        case ChildPart::Kind::kProbe: return Probe(work);
        case ChildPart::Kind::kCommittedScene: return PlayCommitted(work);
        case ChildPart::Kind::kRandomScenes: return RandomScenes(work);
        case ChildPart::Kind::kReplay: return Replay(work);
    }
    return kStatusUsageOrAccess;
}

bool Mark(TextOut& out, const char* mark) {
    out.Text(mark);
    return out.Flush();
}

// How the host around a part lies: hosts differ, and a DLL must not hold to one of them.
struct HostLayout {
    bool basesTaken;            // another module has the address the DLL prefers
    bool playsOnAnotherThread;  // loaded on one thread, its entities played on another
};

// The probe checks that the DLL can be moved; the committed scenes take turns at both; the
// random scenes play where a host that renders on a thread of its own would.
HostLayout LayoutFor(const ChildPart& part) {
    switch (part.kind) {
        case ChildPart::Kind::kProbe: return {true, false};
        case ChildPart::Kind::kCommittedScene: return {part.index % 2 == 0, part.index % 3 == 1};
        case ChildPart::Kind::kRandomScenes:
        case ChildPart::Kind::kReplay: return {false, true};
    }
    return {true, false};
}

int LoadPlayUnload(void* context) {
    Work& work = *static_cast<Work*>(context);
    TextOut& out = work.out;
    if (!Mark(out, kLoadingMark)) return kStatusUsageOrAccess;
    // This program's own reading of the file comes first: only the load itself is the DLL's.
    const bool located = entity_calls::LocateModule(work.settings.dll);
    // The range the DLL prefers may be taken in a host: it must load elsewhere.
    const HostLayout layout = LayoutFor(work.part);
    PreferredBase base;
    if (located && entity_calls::LoadsDlls() && layout.basesTaken) base = TakePreferredBase(entity_calls::ModulePath());
    std::optional<RenderThread> renderThread;
    if (layout.playsOnAnotherThread) renderThread.emplace();
    const std::vector<std::string> folders =
        located ? HostFolders(entity_calls::ModulePath()) : std::vector<std::string>();
    // Read once before, so that the system's own work on a first reading is no change.
    ReadHeldState(folders);
    const ProcessState processBefore = ReadProcessState();
    const std::vector<HeldValue> heldBefore = ReadHeldState(folders);
    // A heap broken before the load is not the DLL's doing.
    bool heapSaid = !ProcessHeapWhole();
    const ThreadState threadBefore = ReadThreadState();
    if (!located || !entity_calls::LoadLocatedModule()) {
        out.Text("hostsim: ").Text(entity_calls::ModulePath()).Text(": ");
        const std::string problem = entity_calls::LoadProblem();
        if (base.taken && !base.movable) {
            // The system's error number, without its words for a DLL that is no DLL.
            const size_t error = problem.rfind(" (error ");
            out.Text("cannot be moved from ").Hex(base.address).Text(", the address it prefers, as it has no ");
            out.Text("relocations, so a host with another module there cannot load it");
            out.Text(error == std::string::npos ? "" : problem.c_str() + error).EndLine();
        } else {
            out.Text(problem.c_str()).EndLine();
        }
        return out.Flush() ? entity_calls::LoadProblemStatus() : kStatusUsageOrAccess;
    }
    if (entity_calls::DirectionFlagAtLoad() && !threadBefore.directionFlag) {
        out.Text("  direction flag set after loading the DLL").EndLine();
    }
    NoteThreadState(out, threadBefore, "after loading the DLL");
    NoteHeap(out, heapSaid, "after loading the DLL");
    const std::vector<HeldValue> heldAfterLoad = ReadHeldState(folders);
    NoteHeld(out, HeldChanges(heldBefore, heldAfterLoad, "after loading the DLL", true));
    if (!Mark(out, kLoadedMark)) return kStatusUsageOrAccess;
    const int status = renderThread ? renderThread->Run(DoWork, &work) : DoWork(&work);
    if (!Mark(out, kUnloadingMark)) return kStatusUsageOrAccess;
    NoteHeap(out, heapSaid, "after the DLL's entities were played");
    NoteThreads(out, processBefore);
    const ThreadState beforeUnload = ReadThreadState();
    // A loader keeps a crash in a DLL's unload from its host, or not: it is named either way.
    WatchExceptions(true);
    if (!entity_calls::UnloadModule()) out.Text("  the system refused to unload the DLL").EndLine();
    WatchExceptions(false);
    if (!WatchedException().empty()) out.Text("  ").Text(kCrashedAtUnload).Text(WatchedException().c_str()).EndLine();
    NoteThreadState(out, beforeUnload, "after unloading the DLL");
    NoteMemory(out, processBefore);
    NoteHeap(out, heapSaid, "after unloading the DLL");
    NoteHeld(out, HeldChanges(heldBefore, ReadHeldState(folders), "after unloading the DLL", false, heldAfterLoad));
    NoteLongPlayGrowth(out);
    // Hosts load and unload a plug-in per level.
    if (entity_calls::LoadsDlls()) {
        if (!entity_calls::LoadLocatedModule()) {
            out.Text("  the DLL cannot be loaded again in the same process: ")
                .Text(entity_calls::LoadProblem())
                .EndLine();
        } else {
            entity_calls::UnloadModule();
        }
    }
    if (!Mark(out, kPlayedMark)) return kStatusUsageOrAccess;
    return status;
}

}  // namespace

int RunCheckChild(const ChildPart& part, const ChildSettings& settings) {
    if (part.kind == ChildPart::Kind::kCommittedScene && (part.index < 0 || part.index >= kCommittedSceneCount)) {
        return kStatusUsageOrAccess;
    }
    if (!settings.traceTo.empty()) {
        std::string problem;
        if (!OpenChildTrace(settings.traceTo, problem)) {
            PrintText(stderr, "hostsim: %s\n", problem.c_str());
            return kStatusUsageOrAccess;
        }
    }
    ReportCrashesInTrace();
    // The trace goes out line by line, so that a child that hangs is named by how far it got.
    TextOut out;
    out.SetStream(ChildTrace());
    out.SetFlushEachLine(true);
    // A long play's frames are held to the module's own cost, measured before the DLL is loaded.
    const bool longPlay = part.kind == ChildPart::Kind::kCommittedScene && part.index >= kFirstLongScene;
    Work work = {part, settings, out, longPlay ? kSlowestFrameRatio * ModuleIdleFrameCost() : 0.0};
    // The host's thread loads, plays and unloads, on the stack such a thread has.
    return RunOnHostStack(LoadPlayUnload, &work);
}
