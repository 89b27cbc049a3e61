#pragma once

#include <windows.h>

#include <string>

#include "direct3d9_renderer.h"
#include "flare_look.h"

// The window's messages; give it to the device's window.
LRESULT CALLBACK InteractiveWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Shows the scene until Escape or the window closes: the mouse puts the sun where it points,
// space switches the flare on and off, S writes the frame as flareview-N.png. The title says
// whether the flare sees the sun.
int RunInteractiveView(Direct3D9Device& device, SceneRenderer& renderer, const FlareLook& look,
                       const std::string& elementsFile);
