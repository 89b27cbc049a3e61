#include "tools/flareview/interactive_view.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/lib/elements/element_table_watch.h"
#include "tools/lib/entity_calls/entity_calls.h"
#include "tools/lib/files/file_names.h"
#include "tools/lib/files/standard_text.h"
#include "tools/lib/files/wide_text.h"
#include "tools/lib/pictures/preview_pictures.h"
#include "tools/lib/preview_world/camera_paths.h"
#include "tools/lib/preview_world/preview_session.h"

namespace {

constexpr char kTitle[] = "flareview";
// The caption is drawn in the host's font, which has only the ASCII letters; the window's title
// shows any letter, so what names a file goes there.
constexpr char kTableWrong[] = "the table file is wrong, see the title; the last good table is drawn";
constexpr char kKeys[] = "mouse: sun  space: flare  1-4: shape  S: save  Esc: quit";
// The shapes keys 1 to 4 give the window, as width : height.
struct Aspect {
    int width;
    int height;
};
constexpr Aspect kAspects[] = {{16, 9}, {16, 10}, {4, 3}, {21, 9}};
constexpr int kAspectCount = static_cast<int>(sizeof kAspects / sizeof kAspects[0]);
// The smallest picture the window shrinks to, and the largest a device is asked for.
constexpr int kSmallestClient = 160;
constexpr int kLargestClient = 4096;
// How long the caption says where a picture went.
constexpr int kConfirmationFrames = 90;
// Frames drawn after the last change: a second, three times a full fade.
constexpr int kFramesAfterAChange = 30;
// How often the window at rest looks at the table file.
constexpr DWORD kRestingPollMilliseconds = 250;

// The first flareview-N.png in the current folder that does not exist yet, by its full path:
// a save never overwrites a file.
std::string FreePictureName(int& next) {
    for (;; ++next) {
        const std::string name = "flareview-" + std::to_string(next) + ".png";
        std::error_code error;
        if (!std::filesystem::exists(PathOf(name), error) && !error) {
            // Moves past the number handed out, so the next save starts its search there. With
            // next at 0 and flareview-0.png present, the result is flareview-1.png and next
            // becomes 2.
            ++next;
            const std::filesystem::path full = std::filesystem::absolute(PathOf(name), error);
            return error ? name : NameOf(full);
        }
    }
}

// What the window's messages asked for since the last frame.
struct WindowInput {
    int mouseX = -1;
    int mouseY = -1;
    bool toggleFlare = false;
    bool savePicture = false;
    bool quit = false;
    int aspect = -1;  // the index of the shape asked for
    int width = 0;    // the client area's size, once the window has one
    int height = 0;
};

// Global because a window procedure is given no object of ours. It holds the state of a single
// window, and messages may fill it before RunInteractiveView starts.
WindowInput input;

}  // namespace

LRESULT CALLBACK InteractiveWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_MOUSEMOVE:
            input.mouseX = static_cast<short>(LOWORD(lParam));
            input.mouseY = static_cast<short>(HIWORD(lParam));
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE) input.quit = true;
            if (wParam == VK_SPACE) input.toggleFlare = true;
            if (wParam == 'S') input.savePicture = true;
            if (wParam >= '1' && wParam < '1' + kAspectCount) input.aspect = static_cast<int>(wParam - '1');
            return 0;
        case WM_SIZE:
            if (wParam != SIZE_MINIMIZED && LOWORD(lParam) > 0 && HIWORD(lParam) > 0) {
                input.width = std::min<int>(LOWORD(lParam), kLargestClient);
                input.height = std::min<int>(HIWORD(lParam), kLargestClient);
            }
            return 0;
        case WM_GETMINMAXINFO: {
            RECT frame = {0, 0, kSmallestClient, kSmallestClient};
            AdjustWindowRect(&frame, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), FALSE);
            MINMAXINFO* limits = reinterpret_cast<MINMAXINFO*>(lParam);
            limits->ptMinTrackSize = {frame.right - frame.left, frame.bottom - frame.top};
            return 0;
        }
        case WM_DPICHANGED: {
            // The size Windows proposes for the new screen's scale.
            const RECT* proposed = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(window, nullptr, proposed->left, proposed->top, proposed->right - proposed->left,
                         proposed->bottom - proposed->top, SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_CLOSE: input.quit = true; return 0;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

namespace {

// The window's client area `width` wide with the shape of `aspect`.
void GiveShape(HWND window, int width, const Aspect& aspect) {
    if (IsZoomed(window)) ShowWindow(window, SW_RESTORE);
    // Multiplies before dividing, since 9 / 16 alone is 0 in integers: a width of 1280 gives 1280
    // * 9 / 16 = 720, and at 21:9 it gives 548. The clamp may bend the shape at the extremes.
    const int height = std::clamp(width * aspect.height / aspect.width, kSmallestClient, kLargestClient);
    RECT frame = {0, 0, width, height};
    AdjustWindowRect(&frame, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), FALSE);
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void ScaleToScreen(int& width, int& height) {
    constexpr int kUnscaledDpi = 96;
    HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : kUnscaledDpi;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    // At 144 dpi a size of 1280 x 720 becomes 1920 x 1080. At 96 dpi or less it stays as it is.
    if (dpi > kUnscaledDpi) {
        width = std::min(width * dpi / kUnscaledDpi, kLargestClient);
        height = std::min(height * dpi / kUnscaledDpi, kLargestClient);
    }
}

int RunInteractiveView(Direct3D9Device& device, SceneRenderer& renderer, const FlareLook& look,
                       const std::string& elementsFile) {
    PreviewSession session(renderer, look);
    ElementTableWatch watch(elementsFile);
    const std::string tableName = elementsFile.empty() ? "" : NameOf(PathOf(elementsFile).filename()) + " - ";
    ElementTable elements = {};
    std::string shownProblem;
    std::string confirmation;
    int confirmationFrames = 0;
    bool enabled = true;
    int saved = 0;
    SkyDirection sun = SweepDirectionAt(renderer, 0.45f * renderer.Width(), 0.2f * renderer.Height());
    bool wasVisible = false;
    // Frames are drawn only while something changes, and for a while after, which a fade takes
    // to end; at rest the window waits for a message, or the next look at the table file.
    int framesToDraw = kFramesAfterAChange;
    for (int frame = 0; !input.quit; ++frame) {
        MSG message;
        bool changed = false;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) input.quit = true;
            TranslateMessage(&message);
            DispatchMessageW(&message);
            changed = true;
        }
        if (input.aspect >= 0) {
            GiveShape(device.window(), device.width(), kAspects[input.aspect]);
            input.aspect = -1;
        }
        if (input.width > 0 && (input.width != device.width() || input.height != device.height())) {
            std::string problem;
            if (!device.Resize(input.width, input.height, problem)) {
                PrintText(stderr, "flareview: %s\n", problem.c_str());
                return 1;
            }
        }
        if (input.mouseX >= 0) {
            sun = SweepDirectionAt(renderer, static_cast<float>(input.mouseX), static_cast<float>(input.mouseY));
        }
        if (input.toggleFlare) {
            enabled = !enabled;
            session.SetEnabled(enabled);
            input.toggleFlare = false;
        }
        if (watch.Poll(elements)) {
            session.SetElements(elements);
            changed = true;
        }
        // A save with a mistake is said at once, in the title, as a good one is drawn.
        if (watch.Problem() != shownProblem) changed = true;
        if (changed || confirmationFrames > 0) framesToDraw = kFramesAfterAChange;
        if (framesToDraw == 0) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, kRestingPollMilliseconds, QS_ALLINPUT);
            continue;
        }
        --framesToDraw;
        if (confirmationFrames > 0 && --confirmationFrames == 0) confirmation.clear();
        const std::string caption = !watch.Problem().empty() ? kTableWrong
                                    : !confirmation.empty()
                                        ? confirmation
                                        : std::string(enabled ? "flare on  " : "flare off  ") + kKeys;
        session.Frame(SweepCamera(), sun, kFrameMilliseconds, caption);
        if (!session.Attached()) {
            PrintText(stderr, "flareview: %s: %s\n", entity_calls::ModulePath(), session.Problem().c_str());
            return 1;
        }
        if (input.savePicture) {
            const std::string path = FreePictureName(saved);
            std::string problem;
            const bool written = WritePng(session.Picture(), path, problem);
            const std::string leaf = NameOf(PathOf(path).filename());
            confirmation = written ? "wrote " + leaf : "cannot write " + leaf + ": " + problem;
            confirmationFrames = kConfirmationFrames;
            PrintText(written ? stdout : stderr, "flareview: %s %s%s\n", written ? "wrote" : "cannot write",
                      ShownName(path).c_str(), written ? "" : (": " + problem).c_str());
            input.savePicture = false;
        }
        device.Present();
        if (frame == 0 || session.SunVisible() != wasVisible || watch.Problem() != shownProblem) {
            wasVisible = session.SunVisible();
            shownProblem = watch.Problem();
            const std::string state = wasVisible ? "sun visible - " : "sun hidden - ";
            const std::string title =
                std::string(kTitle) + " - " + (!shownProblem.empty() ? shownProblem : tableName + state + kKeys);
            SetWindowTextW(device.window(), Wide(title).c_str());
        }
        Sleep(kFrameMilliseconds);
    }
    return 0;
}
