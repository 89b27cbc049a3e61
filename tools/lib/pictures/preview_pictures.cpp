/*
 * Draws a flare look through whatever renderer it is given and saves the results as PNG files.
 * WritePreviewPictures first makes three stills, each in a new session from DrawStill, then runs
 * one session along the path and hands each frame to the contact sheet, the choice of the fading
 * still and the caller's sink. The sun directions of the first three come from SweepDirectionAt,
 * so they fit only the sweep camera.
 */
#include "tools/lib/pictures/preview_pictures.h"

#include <cstdio>

#include "tools/lib/files/file_names.h"
#include "tools/lib/files/standard_text.h"
#include "tools/lib/pictures/contact_sheet.h"
#include "tools/lib/preview_world/preview_session.h"

namespace {

// At 33 ms a frame this holds the sun in place for 495 ms.
constexpr int kFadeInFrames = 15;
// The fading still is this many frames after the sun first goes behind something.
constexpr int kFramesIntoTheFade = 3;

}  // namespace

std::string FrameCaption(int index) { return "frame " + std::to_string(index); }

// Draws one frame in a throwaway session, then reads from that session the problem and whether the
// module attached.
bool ModuleAttaches(SceneRenderer& renderer, const FlareLook& look, std::string& problem) {
    PreviewSession probe(renderer, look);
    probe.Frame(SweepCamera(), {0.0f, 0.2f}, kFrameMilliseconds, "");
    problem = probe.Problem();
    return probe.Attached();
}

Image DrawStill(SceneRenderer& renderer, const FlareLook& look, SkyDirection sun, const CameraPose& pose) {
    PreviewSession session(renderer, look);
    for (int i = 0; i < kFadeInFrames; ++i) {
        session.Frame(pose, sun, kFrameMilliseconds, FrameCaption(i));
    }
    return session.Picture();
}

SkyDirection SweepDirectionAt(SceneRenderer& renderer, float x, float y) {
    return DirectionAtScreen(PreviewCamera(renderer.Width(), renderer.Height(), SweepCamera()), x, y);
}

PreviewPictures WritePreviewPictures(SceneRenderer& renderer, const FlareLook& look, const std::string& path,
                                     int frames, const std::string& folder, const char* program,
                                     const PathFrameSink& eachFrame) {
    PreviewPictures pictures;
    auto save = [&](const char* name, const Image& picture) {
        const bool saved = SavePng(picture, InFolder(folder, std::string(name) + ".png"), program);
        // Once false this stays false, though the later pictures are still tried.
        pictures.written &= saved;
        pictures.stills += saved ? 1 : 0;
    };
    const float w = static_cast<float>(renderer.Width()), h = static_cast<float>(renderer.Height());
    // Screen points in pixels; the last lies 2 pixels inside the right edge, x = 638 on a picture
    // 640 wide.
    const float held[][2] = {{0.45f * w, 0.12f * h}, {0.06f * w, 0.09f * h}, {w - 2.0f, 0.3f * h}};
    for (int i = 0; i < 3; ++i) {
        const SkyDirection sun = SweepDirectionAt(renderer, held[i][0], held[i][1]);
        save(kStillNames[i], DrawStill(renderer, look, sun, SweepCamera()));
    }

    PreviewSession session(renderer, look);
    PathContactSheet sheet(frames);
    bool wasVisible = false;
    int fading = -1;
    bool fadingDrawn = false;
    for (int i = 0; i < frames; ++i) {
        const PathFrame at = FrameOfPath(path, i, frames);
        session.Frame(at.pose, at.sun, kFrameMilliseconds, FrameCaption(i));
        const Image& frame = session.Picture();
        const bool visible = session.SunVisible();
        pictures.framesWithTheSunVisible += visible ? 1 : 0;
        sheet.Add(i, frame);
        // Takes the first change from visible to hidden that leaves enough frames. Hidden first at
        // frame 40 gives 43, which needs a path of at least 44 frames.
        if (fading < 0 && i > 0 && wasVisible && !visible && i + kFramesIntoTheFade < frames) {
            fading = i + kFramesIntoTheFade;
        }
        // If the sun is back in view by this frame, no still is saved, and since fading stays set
        // no later hiding is tried.
        if (i == fading && !visible) {
            save(kStillNames[3], frame);
            fadingDrawn = true;
        }
        wasVisible = visible;
        // The frames drawn so far, this one included, still go into the contact sheet saved below.
        if (eachFrame && !eachFrame(i, frame)) {
            break;
        }
    }
    if (!fadingDrawn) {
        PrintText(stderr, "%s: the %s of %d frames never hid the sun for %d frames, so %s.png was not made\n", program,
                  path.c_str(), frames, kFramesIntoTheFade, kStillNames[3]);
        pictures.written = false;
    }
    pictures.written &= SavePng(sheet.Sheet(), InFolder(folder, "contact-sheet.png"), program);
    return pictures;
}
