#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "flare/flare_element.h"

// The child's side of --check: one process that loads the module as a host does, plays its
// part, and unloads it. Its trace tells the check how far it got, by marks on lines of their own:
//
//   --- hostsim child: loading         then, after the load, a line for each breach of the
//                                      host's thread state ("  x87 control word ...")
//   --- hostsim child: loaded          then what the part writes
//   --- hostsim child: unloading       then a line for each breach found at unload: the
//                                      thread's state, threads left running, memory kept
//   --- hostsim child: played to the end
//
// A load that is refused is one line, "hostsim: DLL: why", after the first mark.
struct ChildPart {
    enum class Kind {
        kProbe,           // whether the entity is a lens flare, and its rows after init
        kCommittedScene,  // committed scene `index`, its whole trace
        kRandomScenes,    // the checked random scenes from `first`, a seed and hash a line
        kReplay,          // the random scenes `first` to `last`, the last one's whole trace
    };
    Kind kind = Kind::kProbe;
    int index = 0;
    uint32_t first = 0;
    uint32_t last = 0;
};

struct ChildSettings {
    const char* dll = nullptr;
    std::optional<uint32_t> mxcsr;
    std::string traceTo;  // the handle the parent gave; empty: standard output
};

int RunCheckChild(const ChildPart& part, const ChildSettings& settings);

// The marks, as the parent finds them. kAliveMark lines come at any point of a long play, only
// to show that it goes on: the parent drops them.
constexpr const char kAliveMark[] = "--- hostsim child: still playing\n";
constexpr const char kLoadingMark[] = "--- hostsim child: loading\n";
constexpr const char kLoadedMark[] = "--- hostsim child: loaded\n";
constexpr const char kUnloadingMark[] = "--- hostsim child: unloading\n";
constexpr const char kPlayedMark[] = "--- hostsim child: played to the end\n";

// Where a scene the child plays stops, in its trace: "--- the scene stopped at FILE:LINE: why".
// The child's standard error is the module's alone.
constexpr const char kSceneStoppedMark[] = "--- the scene stopped at ";

// The words of a crash at unload that the loader swallowed.
constexpr const char kCrashedAtUnload[] = "crashed while it was being unloaded: ";

// The probe's answers: "lens flare, its table after init:" and the 17 rows as kTableWords words of
// eight hex digits, or "not a lens flare: why".
constexpr const char kLensFlare[] = "lens flare, its table after init:";
constexpr const char kNotLensFlare[] = "not a lens flare: ";
constexpr size_t kTableWords = sizeof(FlareElement) * kFlareElementCount / sizeof(uint32_t);

// The options of this program that run the child's side.
constexpr const char kPlayCommittedOption[] = "--play-committed";
constexpr const char kProbeEntityOption[] = "--probe-entity";
constexpr const char kPlayRandomOption[] = "--play-random";
constexpr const char kReplayRandomOption[] = "--replay-random";

// The random scenes --check plays besides the committed ones: the same seeds every time, so a
// verdict repeats; as many as a good DLL plays in a few seconds under Wine.
constexpr uint32_t kFirstCheckedSeed = 1;
constexpr uint32_t kCheckedRandomScenes = 2000;

// How many times the module's own cost a frame of a long play may take, both measured in the
// child: any element table runs the same code, so a DLL far slower is no build of the module.
constexpr double kSlowestFrameRatio = 20.0;

// Private memory a child may hold after the module is unloaded beyond what it held before it
// was loaded: what the program's own work there takes, the loader's bookkeeping and the
// trace's buffers, and no more.
constexpr uint64_t kMemoryAllowance = uint64_t{1} << 20;
