#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gif_writer.h"
#include "image.h"
#include "picture_agreement.h"
#include "preview_pictures.h"
#include "software_renderer.h"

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
    "  --elements FILE  draw the element table in FILE instead of the built-in one (the format\n"
    "                   of flare/flare_elements.txt)\n"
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
    FlareLook look;
    std::string writeTextures;
    std::string compare;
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
        } else if (option == "--compare") {
            o.compare = value;
        } else if (option == "--textures") {
            o.look.textureFolder = value;
        } else if (option == "--elements") {
            if (!ReadElementsOption(value, o.look, "preview")) {
                return false;  // the file's faults are written, each naming its line
            }
        } else {
            error = "unknown option " + option;
            return false;
        }
    }
    return true;
}

bool Save(const Image& image, const std::string& path) { return SavePng(image, path, "preview"); }

}  // namespace

// Each still of the --out folder against the one of the same name in the other folder.
int Compare(const Options& o) {
    bool ok = true;
    std::vector<Image> strips;
    for (const char* name : kStillNames) {
        Image mine, theirs;
        const std::string myPath = o.out + "/" + name + ".png", theirPath = o.compare + "/" + name + ".png";
        if (!ReadPng(myPath, mine) || !ReadPng(theirPath, theirs)) {
            std::fprintf(stderr, "preview: cannot read %s or %s\n", myPath.c_str(), theirPath.c_str());
            return 1;
        }
        const Agreement agreement = ComparePictures(mine, theirs);
        std::printf("%-24s %s: %s\n", name, agreement.Agrees() ? "agrees" : "DIFFERS", agreement.Describe().c_str());
        ok &= agreement.Agrees();
        strips.push_back(ComparisonStrip(mine, theirs));
    }
    Image sheet(strips[0].width, static_cast<int>(strips.size()) * (strips[0].height + 4));
    for (size_t i = 0; i < strips.size(); ++i) {
        Paste(strips[i], sheet, 0, static_cast<int>(i) * (strips[0].height + 4));
    }
    ok &= Save(sheet, o.out + "/compare.png");
    return ok ? 0 : 1;
}

int main(int argc, char** argv) {
    Options o;
    std::string error;
    if (!ParseOptions(argc, argv, o, error)) {
        if (!error.empty()) {
            std::fprintf(stderr, "preview: %s (see --help)\n", error.c_str());
        }
        return 2;
    }
    if (!o.writeTextures.empty()) {
        return WriteFlareTextures(o.writeTextures, "preview") ? 0 : 1;
    }
    if (!o.compare.empty()) {
        return Compare(o);
    }
    std::error_code made;
    std::filesystem::create_directories(o.out, made);
    SoftwareRenderer renderer(o.width, o.height);
    std::string problem;
    if (!ModuleAttaches(renderer, o.look, problem)) {
        std::fprintf(stderr, "preview: %s\n", problem.c_str());
        return 1;
    }
    std::printf("preview: pictures in %s/\n", o.out.c_str());
    if (o.oneSun) {
        return Save(DrawStill(renderer, o.look, o.sun, SweepCamera()), o.out + "/sun.png") ? 0 : 1;
    }

    const PreviewPictures pictures = DrawPreviewPictures(renderer, o.look, o.path, o.frames);
    bool ok = WritePreviewPictures(pictures, o.out, "preview");

    std::vector<Image> small;
    for (const Image& frame : pictures.pathFrames) {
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
