#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "camera_paths.h"
#include "image.h"
#include "outputs.h"
#include "preview_session.h"

namespace {

const char kHelp[] =
    "preview: draws the lens flare as the host would show it and writes pictures.\n"
    "\n"
    "usage: preview [options]\n"
    "  --out DIR        output folder (default out/preview)\n"
    "  --size WxH       frame size in pixels (default 640x360)\n"
    "  --frames N       frames in the animation (default 60)\n"
    "  --path NAME      camera path: sweep (the sun crosses a still camera, passing behind a\n"
    "                   tower; the default) or pan (the camera turns past a still sun)\n"
    "  --sun AZ,EL      write only sun.png: the sun at azimuth AZ and elevation EL in degrees,\n"
    "                   after the flare has faded in\n"
    "  --textures DIR   flare textures from DIR/lensflare0.png to lensflare3.png instead of\n"
    "                   the built-in glow, ring, disc and star\n"
    "  --write-textures DIR  write the four built-in flare textures as DIR/lensflare0.png to\n"
    "                   lensflare3.png, for artists to convert to the host's format, and stop\n"
    "  --help           this text\n"
    "\n"
    "Without --sun it writes four stills (sun high, near a corner, half off screen, fading\n"
    "behind the tower), contact-sheet.png (numbered frames of the path) and path.gif.\n";

struct Options {
    std::string out = "out/preview";
    int width = 640;
    int height = 360;
    int frames = 60;
    std::string path = "sweep";
    bool oneSun = false;
    SkyDirection sun = {0.0f, 0.0f};
    std::string textures;
    std::string writeTextures;
};

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help") {
            std::fputs(kHelp, stdout);
            std::exit(0);
        }
        if (i + 1 >= argc) {
            error = "missing value for " + option;
            return false;
        }
        const char* value = argv[++i];
        if (option == "--out") {
            o.out = value;
        } else if (option == "--size") {
            if (std::sscanf(value, "%dx%d", &o.width, &o.height) != 2 || o.width < 16 || o.height < 16 ||
                o.width > 8192 || o.height > 8192) {
                error = "bad size " + std::string(value);
                return false;
            }
        } else if (option == "--frames") {
            o.frames = std::atoi(value);
            if (o.frames < 1 || o.frames > 2000) {
                error = "bad frame count " + std::string(value);
                return false;
            }
        } else if (option == "--path") {
            o.path = value;
            if (!IsPath(o.path)) {
                error = "unknown path " + o.path;
                return false;
            }
        } else if (option == "--sun") {
            float az = 0, el = 0;
            if (std::sscanf(value, "%f,%f", &az, &el) != 2) {
                error = "bad sun position " + std::string(value);
                return false;
            }
            o.oneSun = true;
            o.sun = {az * 3.14159265f / 180.0f, el * 3.14159265f / 180.0f};
        } else if (option == "--write-textures") {
            o.writeTextures = value;
        } else if (option == "--textures") {
            o.textures = value;
        } else {
            error = "unknown option " + option;
            return false;
        }
    }
    return true;
}

std::string Caption(int frame) { return "frame " + std::to_string(frame); }

// Keeps the sun at one place long enough for the flare to fade in fully.
Image Still(const Options& o, SkyDirection sun, const CameraPose& pose) {
    PreviewSession session(o.width, o.height, o.textures);
    for (int i = 0; i < 15; ++i) {
        session.Frame(pose, sun, kFrameMilliseconds, Caption(i));
    }
    return session.Picture();
}

SkyDirection AtScreen(const Options& o, float x, float y) {
    PreviewSession session(o.width, o.height, o.textures);
    Camera& camera = session.CameraRecord();
    const CameraPose pose = SweepCamera();
    camera.pitch = pose.pitch;
    camera.yaw = pose.yaw;
    camera.roll = pose.roll;
    return DirectionAtScreen(camera, x, y);
}

bool Save(const Image& image, const std::string& path) {
    if (!WritePng(image, path)) {
        std::fprintf(stderr, "preview: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("  %s\n", path.c_str());
    return true;
}

// The built-in textures as 8-bit pictures.
bool WriteFlareTextures(const std::string& folder) {
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    bool ok = true;
    for (int k = 0; k < 4; ++k) {
        const Texture texture = MakeFlareTexture(k);
        Image image(texture.width, texture.height);
        for (size_t i = 0; i < image.rgb.size(); ++i) {
            const float value = std::clamp(texture.rgb[i], 0.0f, 1.0f);
            image.rgb[i] = static_cast<uint8_t>(value * 255.0f + 0.5f);
        }
        ok &= Save(image, folder + "/lensflare" + std::to_string(k) + ".png");
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::string error;
    if (!ParseOptions(argc, argv, o, error)) {
        std::fprintf(stderr, "preview: %s (see --help)\n", error.c_str());
        return 2;
    }
    if (!o.writeTextures.empty()) {
        return WriteFlareTextures(o.writeTextures) ? 0 : 1;
    }
    std::error_code made;
    std::filesystem::create_directories(o.out, made);
    {
        PreviewSession probe(o.width, o.height, o.textures);
        probe.Frame(SweepCamera(), {0.0f, 0.2f}, kFrameMilliseconds, "");
        if (!probe.Attached()) {
            std::fprintf(stderr, "preview: %s\n", probe.Problem().c_str());
            return 1;
        }
    }
    std::printf("preview: pictures in %s/\n", o.out.c_str());
    if (o.oneSun) {
        return Save(Still(o, o.sun, SweepCamera()), o.out + "/sun.png") ? 0 : 1;
    }

    bool ok = true;
    const float w = static_cast<float>(o.width), h = static_cast<float>(o.height);
    ok &= Save(Still(o, AtScreen(o, 0.45f * w, 0.12f * h), SweepCamera()), o.out + "/sun-high.png");
    ok &= Save(Still(o, AtScreen(o, 0.06f * w, 0.09f * h), SweepCamera()), o.out + "/sun-near-corner.png");
    ok &= Save(Still(o, AtScreen(o, w - 2.0f, 0.3f * h), SweepCamera()), o.out + "/sun-half-off-screen.png");

    PreviewSession session(o.width, o.height, o.textures);
    std::vector<Image> frames;
    std::vector<bool> visible;
    for (int i = 0; i < o.frames; ++i) {
        const PathFrame at = FrameOfPath(o.path, i, o.frames);
        session.Frame(at.pose, at.sun, kFrameMilliseconds, Caption(i));
        frames.push_back(session.Picture());
        visible.push_back(session.SunVisible());
    }
    // The frame three frames after the sun first went behind something once it had been seen.
    int fading = -1;
    for (int i = 1; i + 3 < o.frames && fading < 0; ++i) {
        if (visible[i - 1] && !visible[i]) {
            fading = i + 3;
        }
    }
    if (fading >= 0 && !visible[fading]) {
        ok &= Save(frames[fading], o.out + "/sun-behind-tower-fading.png");
    }

    std::vector<Image> tiles;
    std::vector<int> numbers;
    const int step = o.frames > 30 ? (o.frames + 29) / 30 : 1;
    for (int i = 0; i < o.frames; i += step) {
        tiles.push_back(frames[i]);
        numbers.push_back(i);
    }
    ok &= Save(ContactSheet(tiles, numbers, 6), o.out + "/contact-sheet.png");

    std::vector<Image> small;
    for (const Image& frame : frames) {
        small.push_back(HalfSize(frame));
    }
    const std::string gif = o.out + "/" + o.path + ".gif";
    if (WriteGif(small, static_cast<int>(kFrameMilliseconds / 10), gif)) {
        std::printf("  %s\n", gif.c_str());
    } else {
        std::fprintf(stderr, "preview: cannot write %s\n", gif.c_str());
        ok = false;
    }
    return ok ? 0 : 1;
}
