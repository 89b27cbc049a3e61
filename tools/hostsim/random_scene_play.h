#pragma once

#include <cstdint>
#include <optional>

#include "flare/flare_element.h"
#include "tools/lib/entity_calls/entity_calls.h"

// Random scene `seed`'s text, in a buffer of this program's that the next call overwrites.
const char* RandomScene(uint32_t seed);

// The hash of random scene `seed`'s trace, played by `calls`; `rows`, when given, are written
// into the entity after each init: only ever the linked module's, never a DLL's.
uint64_t RandomSceneHash(uint32_t seed, const std::optional<uint32_t>& mxcsr,
                         const FlareElement (*rows)[kFlareElementCount], const EntityCalls& calls);
