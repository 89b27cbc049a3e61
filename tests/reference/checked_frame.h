#pragma once

#include <string>

#include "flare/lens_flare.h"

// Runs the module's Render on `flare` and the plain form on a copy of the entity made just
// before, each against the entity's own host and renderer: the module's calls go through to
// them and are taped with their answers, and the plain form's calls are held to the tape and
// answered from it. Empty when both made the same calls with the same arguments, answered the
// same and left the same fields; otherwise the first difference.
std::string CheckFrameAgainstReference(LensFlare& flare, int32_t& result);
