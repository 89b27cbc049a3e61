#pragma once

#include <string>

#include "tools/flareview/direct3d9_renderer.h"
#include "tools/lib/preview_world/flare_look.h"

// Starts frames from several sets of values of the flare's five states on the device and reads
// them back from the device after every Render: each must be what it was before. Prints one
// line a set; 0 when every frame kept them and the flare drew in some.
int CheckStates(Direct3D9Device& device, Direct3D9Renderer& renderer, const FlareLook& look);
