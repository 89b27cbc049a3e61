#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "command_line.h"
#include "direct3d9_device.h"
#include "direct3d9_renderer.h"
#include "entity_calls.h"
#include "faulty_renderer.h"
#include "interactive_view.h"
#include "preview_pictures.h"
#include "program_console.h"
#include "scene_trace.h"
#include "standard_output.h"
#include "state_check.h"
#include "texture.h"
#include "tools/host_doubles/default_camera.h"
#include "tools/windows/program_folder.h"

namespace {

const char kHelp[] =
    "flareview: the lens flare DLL in a Direct3D 9 host.\n"
    "\n"
    "usage: flareview [options]\n"
    "  --dll PATH       the module, a path from the current folder (default: the lensflare.dll\n"
    "                   beside flareview.exe)\n"
    "  --textures DIR   flare textures from DIR/lensflare0.png to lensflare3.png (default: those\n"
    "                   beside flareview.exe, else the built-in glow, ring, disc and star)\n"
    "  --elements FILE  draw the element table in FILE instead of the DLL's own (the format of\n"
    "                   flare/flare_elements.txt); the window draws the file again whenever it\n"
    "                   changes, and keeps the last good table while it is wrong\n"
    "  --out DIR        write the preview's stills, the sweep's frames (sweep/frame-NN.png) and\n"
    "                   its contact sheet, read back from the device, and stop\n"
    "  --frames N       frames in the sweep, 25 to 2000 (default 60)\n"
    "  --size WxH       the window's or the pictures' size in pixels (default 640x360)\n"
    "  --scene FILE     play a host simulator scene on the device's thread and write its trace\n"
    "  --check-states   check that every Render leaves the device's render states as it found\n"
    "                   them, from several starting values\n"
    "  --fault NAME     draw through a broken renderer: @FAULTS@\n"
    "  --help           this text\n"
    "\n"
    "Without --out, --scene or --check-states it opens a window: the mouse moves the sun, space\n"
    "switches the flare on and off, S saves the frame as flareview-N.png, Escape quits.\n"
    "\n"
    "exit status: 0 done; 1 a check failed, a file's content is wrong or an output could not be\n"
    "written; 2 a mistake on the command line, or a file that cannot be read or loaded.\n";

// The help with the broken renderers' names in it, wrapped under the option's text.
const std::string& Help() {
    static const std::string help = [] {
        constexpr size_t kIndent = 19, kWidth = 92;
        const std::string text = kHelp;
        const size_t at = text.find("@FAULTS@");
        std::string lines = text.substr(0, at);
        size_t column = at - (lines.rfind('\n') + 1);
        std::string word;
        for (const char c : RendererFaultList() + " ") {
            if (c != ' ') {
                word += c;
                continue;
            }
            if (column + 1 + word.size() > kWidth) {
                lines += "\n" + std::string(kIndent, ' ');
                column = kIndent;
            } else if (column > kIndent && lines.back() != ' ') {
                lines += ' ';
                ++column;
            }
            lines += word;
            column += word.size();
            word.clear();
        }
        return lines + text.substr(at + std::string("@FAULTS@").size());
    }();
    return help;
}

// The window's largest side: a screen's.
constexpr int kLargestSide = 4096;
// The host simulator's viewport.
constexpr int kSceneWidth = kDefaultViewportWidth;
constexpr int kSceneHeight = kDefaultViewportHeight;

struct Options {
    std::string dll;
    FlareLook look;
    std::string elementsFile;
    std::string out;
    std::string scene;
    int frames = 60;
    int width = 640;
    int height = 360;
    bool checkStates = false;
    RendererFault fault = RendererFault::kNone;
};

std::vector<Option> FlareviewOptions(Options& o) {
    return {
        TextOption("--dll", o.dll),
        TexturesOption(o.look),
        ElementsOption(o.look, "flareview", &o.elementsFile),
        TextOption("--out", o.out),
        TextOption("--scene", o.scene),
        FramesOption(o.frames),
        SizeOption(o.width, o.height, kLargestSide),
        {"--check-states", false,
         [&o](const std::string&, std::string&) {
             o.checkStates = true;
             return true;
         }},
        {"--fault", true,
         [&o](const std::string& value, std::string& error) {
             if (ParseRendererFault(value, o.fault)) return true;
             error = "--fault takes " + RendererFaultList() + ", not " + value;
             return false;
         }},
    };
}

int WritePictures(SceneRenderer& renderer, const Options& o) {
    std::string problem;
    if (!ModuleAttaches(renderer, o.look, problem)) {
        std::fprintf(stderr, "flareview: %s\n", problem.c_str());
        return 1;
    }
    std::error_code made;
    std::filesystem::create_directories(o.out + "/sweep", made);
    bool ok = true;
    int frames = 0;
    const PreviewPictures pictures = WritePreviewPictures(
        renderer, o.look, "sweep", o.frames, o.out, "flareview", [&o, &ok, &frames](int i, const Image& frame) {
            char name[32];
            std::snprintf(name, sizeof name, "/sweep/frame-%02d.png", i);
            const bool saved = SavePng(frame, o.out + name, "flareview");
            ok &= saved;
            frames += saved ? 1 : 0;
            return true;
        });
    ok &= pictures.written;
    std::printf("flareview: %d stills and %d sweep frames written in %s/\n", pictures.stills, frames, o.out.c_str());
    return ok && StandardOutputWritten("flareview") ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const ProgramConsole console;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Options o;
    std::string error;
    const int status =
        StatusAfter(ReadCommandLine(argc, argv, FlareviewOptions(o), Help().c_str(), error), "flareview", error);
    if (status >= 0) {
        // A table whose content is wrong is bad input, not a mistake on the command line.
        return status == kStatusUsage ? o.look.elementsStatus : status;
    }
    if (!entity_calls::LoadModule(o.dll.empty() ? nullptr : o.dll.c_str())) {
        std::fprintf(stderr, "flareview: %s: %s\n", entity_calls::ModulePath(), entity_calls::LoadProblem());
        return 2;
    }
    if (o.scene.empty()) {
        std::printf("flareview: drawing %s\n", entity_calls::LoadedModule());
    }
    if (o.look.elements && !entity_calls::TableMayBeWritten("flareview")) {
        return 2;
    }
    // The flare textures that ship beside the program, unless the command line names others.
    if (o.look.textureFolder.empty() && HasFlareTextures(ProgramFolder())) {
        o.look.textureFolder = ProgramFolder();
    }
    const bool interactive = o.out.empty() && o.scene.empty() && !o.checkStates;
    const bool scene = !o.scene.empty();
    Direct3D9Device device;
    if (!device.Create(scene ? kSceneWidth : o.width, scene ? kSceneHeight : o.height, interactive, "flareview",
                       interactive ? InteractiveWindowProcedure : nullptr, error)) {
        std::fprintf(stderr, "flareview: %s\n", error.c_str());
        return 1;
    }
    Direct3D9Renderer direct3d9(device);
    FaultyRenderer renderer(direct3d9, o.fault);
    if (scene) {
        renderer.BeginFrame(0, 0, 0);
        const int status = PlaySceneTrace(o.scene.c_str(), renderer);
        renderer.EndFrame();
        return status;
    }
    if (o.checkStates) {
        return CheckStates(device, direct3d9, o.look);
    }
    if (!o.out.empty()) {
        return WritePictures(renderer, o);
    }
    return RunInteractiveView(device, renderer, o.look, o.elementsFile);
}
