#pragma once

#include <windows.h>

#include <string>

#include "tools/flareview/direct3d9_renderer.h"
#include "tools/lib/preview_world/flare_look.h"

// The window's messages; give it to the device's window.
LRESULT CALLBACK InteractiveWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A window's size of width x height made as large on the screen as at 100 %: the program is
// DPI-aware, so a 150 % screen would show it two thirds as large.
void ScaleToScreen(int& width, int& height);

// Shows the scene until Escape or the window closes: the mouse puts the sun where it points,
// space switches the flare on and off, 1 to 4 give the window the shape of 16:9, 16:10, 4:3 or
// 21:9 at its width, S writes the frame as flareview-N.png. The picture, and the viewport the
// module sees, follow the window's size. The title says whether the flare sees the sun.
int RunInteractiveView(Direct3D9Device& device, SceneRenderer& renderer, const FlareLook& look,
                       const std::string& elementsFile);
