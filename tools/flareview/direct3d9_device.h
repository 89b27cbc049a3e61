#pragma once

#include <d3d9.h>
#include <windows.h>

#include <string>

#include "tools/lib/preview_world/image.h"

// A window with a Direct3D 9 device on it, made as a game makes one: a HAL device with
// software vertex processing, windowed, an X8R8G8B8 back buffer with a depth buffer, and
// without D3DCREATE_FPU_PRESERVE, so the device sets the thread's x87 state as it likes.
class Direct3D9Device {
public:
    Direct3D9Device() = default;
    ~Direct3D9Device();
    Direct3D9Device(const Direct3D9Device&) = delete;
    Direct3D9Device& operator=(const Direct3D9Device&) = delete;

    // A client area of width x height; shown only when `visible`, and then one that can be
    // resized and maximised. `windowProcedure` gets the window's messages (DefWindowProc when
    // null).
    bool Create(int width, int height, bool visible, const char* title, WNDPROC windowProcedure, std::string& problem);
    // A back buffer of width x height from the next frame on, as a game does when its window
    // changes size: the device is reset, its managed textures kept.
    bool Resize(int width, int height, std::string& problem);

    IDirect3DDevice9* device() const { return device_; }
    HWND window() const { return window_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The back buffer as an 8-bit RGB picture; false when it cannot be read.
    bool ReadBackBuffer(Image& picture);
    void Present();

private:
    bool MakeReadBack(std::string& problem);

    HWND window_ = nullptr;
    D3DPRESENT_PARAMETERS parameters_ = {};
    IDirect3D9* direct3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    IDirect3DSurface9* readBack_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};
