#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/elements/element_table.h"

// How --check plays the committed scenes.
struct CheckSettings {
    const char* dll = nullptr;  // null: the lensflare.dll beside the program
    std::optional<uint32_t> mxcsr;
    std::string elementsFile;  // empty: none given
    std::optional<ElementTable> elements;
    int timeLimitSeconds = 20;
};

// Plays every committed scene through the module, each in a child process of this program so
// that a module that hangs, crashes or ends the process is caught and named, and compares each
// trace with the committed one; then the checked random scenes, against the module compiled in.
// The module's full path and version first, a line per scene, then "N of N scenes and M of M
// random scenes match". 0 when every scene played to its end and matched, 1 otherwise, 2
// when the module or the settings are refused before any scene.
int CheckCommittedScenes(const CheckSettings& settings);

// The child's side, run by the options the check passes on (the module, --mxcsr, --elements):
// plays committed scene `index` and writes its trace, then a last line saying it played to the
// end.
int PlayCommittedSceneInChild(int index, const std::optional<uint32_t>& mxcsr,
                              const std::optional<ElementTable>& elements);
// Plays the checked random scenes from seed `first` and writes each one's seed and trace hash,
// a line each, then the last line saying it played to the end.
int PlayRandomScenesInChild(uint32_t first, const std::optional<uint32_t>& mxcsr,
                            const std::optional<ElementTable>& elements);
// Writes what the check needs to know of the module's entity: whether it is a lens flare, and
// the first row of its table that is not the built-in one's, and not that of `elements`.
int ProbeEntityInChild(const std::optional<ElementTable>& elements);

// The options of this program that run the child's side.
constexpr const char kPlayCommittedOption[] = "--play-committed";
constexpr const char kProbeEntityOption[] = "--probe-entity";
constexpr const char kPlayRandomOption[] = "--play-random";
// The random scenes --check plays besides the committed ones: the same seeds every time, so a
// verdict repeats; as many as a good DLL plays in a few seconds under Wine.
constexpr uint32_t kFirstCheckedSeed = 1;
constexpr uint32_t kCheckedRandomScenes = 2000;
