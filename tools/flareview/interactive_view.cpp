#include "interactive_view.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "camera_paths.h"
#include "element_table_watch.h"
#include "file_names.h"
#include "preview_pictures.h"
#include "preview_session.h"

namespace {

constexpr char kTitle[] = "flareview";
constexpr char kKeys[] = "mouse: sun  space: flare  S: save  Esc: quit";
// How long the caption says where a picture went.
constexpr int kConfirmationFrames = 90;

// The first flareview-N.png that does not exist yet: a save never overwrites a file.
std::string FreePictureName(int& next) {
    for (;; ++next) {
        const std::string name = "flareview-" + std::to_string(next) + ".png";
        std::error_code error;
        if (!std::filesystem::exists(PathOf(name), error) && !error) {
            ++next;
            return name;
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
};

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
            return 0;
        case WM_CLOSE: input.quit = true; return 0;
        default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

int RunInteractiveView(Direct3D9Device& device, SceneRenderer& renderer, const FlareLook& look,
                       const std::string& elementsFile) {
    PreviewSession session(renderer, look);
    ElementTableWatch watch(elementsFile);
    ElementTable elements = {};
    std::string shownProblem;
    std::string confirmation;
    int confirmationFrames = 0;
    bool enabled = true;
    int saved = 0;
    SkyDirection sun = SweepDirectionAt(renderer, 0.45f * renderer.Width(), 0.2f * renderer.Height());
    bool wasVisible = false;
    for (int frame = 0; !input.quit; ++frame) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) input.quit = true;
            TranslateMessage(&message);
            DispatchMessageA(&message);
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
        }
        if (confirmationFrames > 0 && --confirmationFrames == 0) confirmation.clear();
        const std::string caption = !watch.Problem().empty() ? watch.Problem()
                                    : !confirmation.empty()
                                        ? confirmation
                                        : std::string(enabled ? "flare on  " : "flare off  ") + kKeys;
        session.Frame(SweepCamera(), sun, kFrameMilliseconds, caption);
        if (!session.Attached()) {
            std::fprintf(stderr, "flareview: %s\n", session.Problem().c_str());
            return 1;
        }
        if (input.savePicture) {
            const std::string path = FreePictureName(saved);
            std::string problem;
            confirmation =
                WritePng(session.Picture(), path, problem) ? "wrote " + path : "cannot write " + path + ": " + problem;
            confirmationFrames = kConfirmationFrames;
            std::printf("%s\n", confirmation.c_str());
            std::fflush(stdout);
            input.savePicture = false;
        }
        device.Present();
        if (frame == 0 || session.SunVisible() != wasVisible || watch.Problem() != shownProblem) {
            wasVisible = session.SunVisible();
            shownProblem = watch.Problem();
            const std::string state = wasVisible ? " - sun visible - " : " - sun hidden - ";
            const std::string title =
                std::string(kTitle) + (!shownProblem.empty() ? " - " + shownProblem : state + kKeys);
            SetWindowTextA(device.window(), title.c_str());
        }
        Sleep(kFrameMilliseconds);
    }
    return 0;
}
