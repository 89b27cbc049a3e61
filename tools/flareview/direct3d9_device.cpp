/*
 * Makes a window with a Direct3D 9 device on it, and copies the device's back buffer into
 * pictures. Create comes first and has to succeed before the other calls, which use device_
 * without a test. The presentation parameters it fills in are kept, so that Resize can reset the
 * same device with only the size changed. Create and Resize both end in MakeReadBack, which keeps
 * the system memory surface at the back buffer's size; ReadBackBuffer copies through that surface.
 */
#include "tools/flareview/direct3d9_device.h"

#include "tools/lib/files/wide_text.h"

namespace {

constexpr wchar_t kWindowClass[] = L"flareview";

// Takes the pointer by reference to clear it, so a second call does nothing. MakeReadBack relies
// on this: when it fails, readBack_ stays null and the destructor has nothing to release twice.
template <typename T>
void Release(T*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

}  // namespace

// Undoes Create in reverse order, the window last because the device presents to it. Any of these
// may be null, as Create returns at its first failure and leaves what it made to be released here.
Direct3D9Device::~Direct3D9Device() {
    Release(readBack_);
    Release(device_);
    Release(direct3d_);
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
}

bool Direct3D9Device::Create(int width, int height, bool visible, const char* title, WNDPROC windowProcedure,
                             std::string& problem) {
    width_ = width;
    height_ = height;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = windowProcedure != nullptr ? windowProcedure : DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassW(&windowClass);
    const DWORD style = visible ? WS_OVERLAPPEDWINDOW : WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame = {0, 0, width, height};
    // Grows the client rectangle to the outer one, whose left and top turn negative. With borders
    // of 8 and a caption of 31 in all, 640x360 becomes -8, -31, 648, 368, so the window is made
    // 656 by 399.
    AdjustWindowRect(&frame, style, FALSE);
    window_ = CreateWindowW(kWindowClass, Wide(title).c_str(), style, 0, 0, frame.right - frame.left,
                            frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    if (window_ == nullptr) {
        problem = "cannot create a window";
        return false;
    }
    if (visible) {
        ShowWindow(window_, SW_SHOWNORMAL);
        UpdateWindow(window_);
    }
    direct3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    if (direct3d_ == nullptr) {
        problem = "Direct3DCreate9 failed (no Direct3D 9, or no OpenGL driver under Wine)";
        return false;
    }
    // A reference to the member, not a copy: Resize passes the same parameters to Reset.
    D3DPRESENT_PARAMETERS& parameters = parameters_;
    parameters.BackBufferWidth = static_cast<UINT>(width);
    parameters.BackBufferHeight = static_cast<UINT>(height);
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.BackBufferCount = 1;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = window_;
    parameters.Windowed = TRUE;
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = D3DFMT_D24X8;
    // Present does not wait for the screen's refresh, so a caller that wants a steady pace has to
    // wait by itself.
    parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    if (FAILED(direct3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                       &parameters, &device_))) {
        problem = "CreateDevice failed";
        return false;
    }
    return MakeReadBack(problem);
}

bool Direct3D9Device::MakeReadBack(std::string& problem) {
    Release(readBack_);
    // GetRenderTargetData needs a system memory surface with the size and format of the render
    // target, hence a new one after each change of size. Being in system memory, the old one does
    // not hinder Reset.
    if (FAILED(device_->CreateOffscreenPlainSurface(static_cast<UINT>(width_), static_cast<UINT>(height_),
                                                    D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &readBack_, nullptr))) {
        problem = "cannot make a surface to read the back buffer into";
        return false;
    }
    return true;
}

bool Direct3D9Device::Resize(int width, int height, std::string& problem) {
    parameters_.BackBufferWidth = static_cast<UINT>(width);
    parameters_.BackBufferHeight = static_cast<UINT>(height);
    // Reset also puts render states back to their defaults; the renderer sets those it needs again
    // in BeginFrame.
    if (FAILED(device_->Reset(&parameters_))) {
        problem = "cannot reset the device to " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    // Set only after Reset has succeeded, and before MakeReadBack, which reads them.
    width_ = width;
    height_ = height;
    return MakeReadBack(problem);
}

bool Direct3D9Device::ReadBackBuffer(Image& picture) {
    IDirect3DSurface9* backBuffer = nullptr;
    if (FAILED(device_->GetRenderTarget(0, &backBuffer))) {
        return false;
    }
    const bool copied = SUCCEEDED(device_->GetRenderTargetData(backBuffer, readBack_));
    // GetRenderTarget added a reference. It is given back whether or not the copy worked, since
    // one left over would make a later Reset fail.
    backBuffer->Release();
    D3DLOCKED_RECT locked;
    if (!copied || FAILED(readBack_->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        return false;
    }
    // Replaced only once the surface is locked, so a failed read leaves the caller's picture as it
    // was.
    picture = Image(width_, height_);
    for (int y = 0; y < height_; ++y) {
        // Rows lie Pitch bytes apart, which may be more than the 4 * width_ bytes of their pixels.
        const uint8_t* row = static_cast<const uint8_t*>(locked.pBits) + static_cast<ptrdiff_t>(y) * locked.Pitch;
        for (int x = 0; x < width_; ++x) {
            // X8R8G8B8 lies in memory as blue, green, red, unused.
            uint8_t* pixel = picture.At(x, y);
            pixel[0] = row[4 * x + 2];
            pixel[1] = row[4 * x + 1];
            pixel[2] = row[4 * x];
        }
    }
    readBack_->UnlockRect();
    return true;
}

// The nulls present the whole back buffer to the device's window. With the discard swap effect its
// content is undefined afterwards, so a frame has to be read back before this call.
void Direct3D9Device::Present() { device_->Present(nullptr, nullptr, nullptr, nullptr); }
