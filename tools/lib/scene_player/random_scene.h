#pragma once

#include <stddef.h>
#include <stdint.h>

// Writes the scene of one seed: a host that may fail at any step of the attach, a camera with
// any position, angles and viewport (NaN, infinities and integer extremes included), and a run
// of light positions, switches, time steps up to 2^32 - 1 ms, ray results and frames. The same
// seed gives the same scene in every build.
size_t WriteRandomScene(uint32_t seed, char* buffer, size_t capacity);
