#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/lib/elements/element_table.h"

// How --check plays the committed scenes.
struct CheckSettings {
    const char* dll = nullptr;  // null: the lensflare.dll beside the program
    std::optional<uint32_t> mxcsr;
    std::string elementsFile;  // empty: none given
    std::optional<ElementTable> elements;
    int timeLimitSeconds = 20;
};

// The whole check: probes the module, reconciles its element tables (check_tables.h), lists its
// imports, then plays every committed scene through it, each in a child process of this program
// that loads and unloads it as a host does, so that a module that hangs, crashes, ends the
// process or breaks the host's state is caught and named, and compares each trace with the
// committed one (or with the module compiled in, run with the DLL's own table); then the
// checked random scenes, against the module compiled in. Nothing is ever written into the
// module's entity. The module's full path and version first, a line per scene, then "N of N
// scenes and M of M random scenes match". 0 when every scene played to its end and matched, 1
// otherwise, 2 when the module or the settings are refused before any scene.
int RunCheck(const CheckSettings& settings);
