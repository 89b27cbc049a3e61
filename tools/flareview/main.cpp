/*
 * Loads a lens flare DLL and draws it through Direct3D 9, in a window or into files. The command
 * line fills one Options, whose FlareLook carries the element table and the textures to whichever
 * mode runs. The DLL is located, put under the call watch and loaded before the device is made.
 * Then one mode runs: a scene trace, the state check, the pictures or the interactive window, in
 * that order of precedence when several are asked for. The result of each is the exit status.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "flare/flare_resources.h"
#include "tools/flareview/direct3d9_device.h"
#include "tools/flareview/direct3d9_renderer.h"
#include "tools/flareview/interactive_view.h"
#include "tools/flareview/scene_trace.h"
#include "tools/flareview/state_check.h"
#include "tools/lib/entity_calls/entity_calls.h"
#include "tools/lib/files/file_names.h"
#include "tools/lib/files/input_file.h"
#include "tools/lib/files/output_folder.h"
#include "tools/lib/files/standard_output.h"
#include "tools/lib/files/standard_text.h"
#include "tools/lib/host_doubles/default_camera.h"
#include "tools/lib/picture_options/flare_options.h"
#include "tools/lib/pictures/preview_pictures.h"
#include "tools/lib/preview_world/faulty_renderer.h"
#include "tools/lib/preview_world/texture.h"
#include "tools/lib/program/exit_status_help.h"
#include "tools/lib/program/program_arguments.h"
#include "tools/lib/windows/call_watch.h"
#include "tools/lib/windows/program_folder.h"

namespace {

const char kHelpHead[] =
    "flareview: shows the lens flare DLL in a Direct3D 9 window, as the host does.\n"
    "\n"
    "usage: flareview [DLL] [TABLE] [options]\n";
const char kHelpTail[] =
    "\n"
    "In the window the mouse moves the sun, space switches the flare on and off,\n"
    "1 to 4 give the window the shape of 16:9, 16:10, 4:3 or 21:9 at its width,\n"
    "S saves the frame as flareview-N.png in the current folder, and Escape quits.\n"
    "The window can be resized and maximised: the flare is drawn at its size.\n"
    "\n";

// The option lines stand between usage and keys, and come from the same list that reads the
// command line.
std::string HelpOf(const std::vector<Option>& options) {
    return WithExitStatuses((kHelpHead + OptionsHelp(options) + kHelpTail).c_str());
}

// The window's largest side: a screen's.
constexpr int kLargestSide = 4096;
// Far longer than any call of a lens flare's takes, even on a loaded machine.
constexpr int kLongestCallSeconds = 10;
// Used when --size is absent. Only the interactive window scales them: on a 150 % screen 640x360
// becomes 960x540, while pictures and the state check keep 640x360.
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 360;
// The host simulator's viewport.
constexpr int kSceneWidth = kDefaultViewportWidth;
constexpr int kSceneHeight = kDefaultViewportHeight;

// What the command line asked for. The options write into these fields while it is read, so the
// object has to outlive the list made from it.
struct Options {
    std::string dll;
    FlareLook look;
    std::string elementsFile;
    std::string out;
    std::string scene;
    int frames = 60;
    int width = 0;  // 0 until --size gives it
    int height = 0;
    bool checkStates = false;
    RendererFault fault = RendererFault::kNone;
};

// Binds each option to its field in `o`. The reader of --fault keeps a reference to `o`, so the
// list must not be used after `o` is gone.
std::vector<Option> FlareviewOptions(Options& o) {
    return {
        Described(TextOption("--dll", o.dll), "DLL",
                  "the lens flare DLL to draw (default: the lensflare.dll beside flareview.exe); a DLL dropped on "
                  "flareview.exe is drawn",
                  "DLL"),
        Described(ElementsOption(o.look, "flareview", &o.elementsFile), "TABLE",
                  "draw the element table in TABLE, a file like lensflare-elements.txt, instead of the DLL's own; "
                  "the window draws it again whenever the file changes, and keeps the last good table while it is "
                  "wrong; a table dropped on flareview.exe is drawn so",
                  "TABLE"),
        Described(TexturesOption(o.look, "flareview"), "DIR|RECIPE",
                  "the flare textures DIR\\lensflare0.png to lensflare3.png, or those the texture recipe RECIPE "
                  "makes, a file like flare_textures.txt (default: the PNG files beside flareview.exe)"),
        Described(TextOption("--out", o.out), "DIR",
                  "write the stills, the sweep's frames (DIR\\sweep\\frame-NN.png) and its contact sheet, read "
                  "back from the device, and stop"),
        TextOption("--scene", o.scene),
        FramesOption(o.frames),
        Described(SizeOption(o.width, o.height, kLargestSide), "WxH",
                  "the window's or the pictures' size in pixels, " + SizeRange(kLargestSide) + " (default " +
                      std::to_string(kDefaultWidth) + "x" + std::to_string(kDefaultHeight) +
                      ", the window's scaled as the screen is)"),
        FlagOption("--check-states", o.checkStates),
        ValueOption("--fault",
                    [&o](const std::string& value, std::string& error) {
                        if (ParseRendererFault(value, o.fault)) return true;
                        // The error names the values that are accepted, and returning false marks
                        // the option as refused.
                        error = "--fault takes " + RendererFaultList() + ", not " + value;
                        return false;
                    }),
    };
}

int WritePictures(SceneRenderer& renderer, const Options& o) {
    std::string problem;
    // Tried before the folder is made, so a module that does not attach leaves no empty sweep
    // folder behind.
    if (!ModuleAttaches(renderer, o.look, problem)) {
        PrintText(stderr, "flareview: %s: %s\n", entity_calls::ModulePath(), problem.c_str());
        return 1;
    }
    if (!MakeOutputFolder(InFolder(o.out, "sweep"), "flareview")) return kStatusUsageOrAccess;
    // Gathers failures without stopping: one unsaved frame makes the exit status a failure, but
    // the function given below still returns true and later frames are tried.
    bool ok = true;
    int frames = 0;
    const PreviewPictures pictures = WritePreviewPictures(
        renderer, o.look, "sweep", o.frames, o.out, "flareview", [&o, &ok, &frames](int i, const Image& frame) {
            char name[32];
            // At least two digits, so that names sort in order up to 99: 7 gives frame-07.png, 100
            // gives frame-100.png. The buffer has room for any int.
            std::snprintf(name, sizeof name, "frame-%02d.png", i);
            const bool saved = SavePng(frame, InFolder(InFolder(o.out, "sweep"), name), "flareview");
            ok &= saved;
            frames += saved ? 1 : 0;
            return true;
        });
    // The stills and the contact sheet count as well as the frames saved above.
    ok &= pictures.written;
    PrintText(stdout, "flareview: %d stills and %d sweep frames written in %s\n", pictures.stills, frames,
              InFolder(o.out, "").c_str());
    // Standard output is looked at only if the files were all written; either failure gives the
    // same status.
    return ok && StandardOutputWritten("flareview") ? kStatusDone : kStatusUsageOrAccess;
}

// A DLL and a table given without their options, as a drop gives them: the DLL is drawn, and
// the table in it. False after the mistake is said.
bool ReadOperands(const std::vector<std::string>& operands, Options& o, int& status) {
    for (const std::string& operand : operands) {
        // The ending alone decides: .dll is the DLL, anything else is read as an element table.
        const bool dll = HasEnding(operand, ".dll");
        // What an option gave counts as given, too. With a.dll b.dll the first fills o.dll and the
        // second is refused; --dll a.dll b.dll ends the same way.
        if (dll ? !o.dll.empty() : o.look.elements.has_value()) {
            status = SayMistake("flareview", "unexpected argument " + operand + ": " +
                                                 (dll ? "a DLL is" : "an element table is") + " given already");
            return false;
        }
        if (dll) {
            o.dll = operand;
        } else if (!ReadElementsOperand(operand, o.look, "flareview", &o.elementsFile)) {
            // The reader of the table has left the status in the look. `status` is written only on
            // the paths that return false.
            status = o.look.inputStatus;
            return false;
        }
    }
    return true;
}

// Without --textures, the textures beside the program, where the kit ships them: each that
// reads, and in the place of each that does not the built-in one, said before the window opens.
// None beside it: the built-in ones, which are the kit's.
void TakeTexturesBesideProgram(FlareLook& look) {
    FlareTextureFiles files = ReadFlareTextures(ProgramFolder());
    // The look's textures stay empty, which stands for the built-in ones.
    if (files.found == 0) return;
    for (int i = 0; i < kFlareTextureCount; ++i) {
        // The problems run parallel to the textures: an empty one means that the file at this
        // index was read.
        const std::string& problem = files.problems[static_cast<size_t>(i)];
        if (problem.empty()) continue;
        PrintText(stderr, "flareview: %s; drawing the built-in %s in its place\n", problem.c_str(),
                  BuiltInTextureName(i));
    }
    // A window program started without a console shows what was said before its window.
    ShowKeptText();
    // Moved whole, with the replacements named above already in their places.
    look.textures = std::move(files.textures);
}

}  // namespace

int main(int argc, char** argv) {
    StartStandardText("flareview");
    Options o;
    // The options write into `o`, which is declared first and so outlives them.
    const std::vector<Option> options = FlareviewOptions(o);
    std::string error;
    std::vector<std::string> operands;
    int status =
        StatusAfter(ReadCommandLine(ProgramArguments(argc, argv), options, HelpOf(options).c_str(), error, operands, 2),
                    "flareview", error);
    // A negative status means go on; zero or more ends the program here.
    if (status >= 0) {
        // A table whose content is wrong is bad input, not a mistake on the command line.
        return status == kStatusUsageOrAccess && error.empty() ? o.look.inputStatus : status;
    }
    // Read after the options, so that a DLL or table given by option is already in `o` and a
    // second one is noticed.
    if (!ReadOperands(operands, o, status)) return status;
    // Textures that --textures gave are kept; the program's folder is looked at only when there
    // are none.
    if (o.look.textures.empty()) TakeTexturesBesideProgram(o.look);
    // The file is read before any of it runs, and a DLL that hangs or crashes in its start-up
    // code or a call ends the program with a line that says so.
    if (!entity_calls::LocateModule(o.dll.empty() ? nullptr : o.dll.c_str())) {
        PrintText(stderr, "flareview: %s: %s\n", entity_calls::ModulePath(), entity_calls::LoadProblem());
        return entity_calls::LoadProblemStatus();
    }
    // Has to stand between locating and loading: the DLL's start-up code runs inside
    // LoadLocatedModule, and a hang there must already be watched.
    WatchCalls("flareview", entity_calls::ModulePath(), kLongestCallSeconds, EndProgram);
    if (!entity_calls::LoadLocatedModule()) {
        PrintText(stderr, "flareview: %s: %s\n", entity_calls::ModulePath(), entity_calls::LoadProblem());
        return entity_calls::LoadProblemStatus();
    }
    if (o.scene.empty()) {
        PrintText(stdout, "flareview: drawing %s%s\n", entity_calls::LoadedModule(),
                  o.elementsFile.empty() ? "" : (" with the element table of " + ShownName(o.elementsFile)).c_str());
    }
    // Asked before the device is made, so a table that cannot be put into this DLL ends the
    // program without a window appearing.
    if (o.look.elements && !entity_calls::TableMayBeWritten("flareview")) {
        return kStatusBadContent;
    }
    // Any one of --out, --scene and --check-states rules the interactive window out; the device's
    // window then stays hidden.
    const bool interactive = o.out.empty() && o.scene.empty() && !o.checkStates;
    // Zero means that --size was not given. A size that was given is taken as it is, without
    // scaling to the screen.
    if (o.width == 0) {
        o.width = kDefaultWidth;
        o.height = kDefaultHeight;
        if (interactive) ScaleToScreen(o.width, o.height);
    }
    const bool scene = !o.scene.empty();
    // Declared before the renderers, so it is destroyed after them: the renderer's textures are
    // released while the device still exists.
    Direct3D9Device device;
    // A scene trace is drawn at the simulator's viewport whatever --size says. Without the
    // interactive view the window gets no procedure of its own, and Create puts the system's
    // default one in.
    if (!device.Create(scene ? kSceneWidth : o.width, scene ? kSceneHeight : o.height, interactive, "flareview",
                       interactive ? InteractiveWindowProcedure : nullptr, error)) {
        PrintText(stderr, "flareview: %s\n", error.c_str());
        return 1;
    }
    Direct3D9Renderer direct3d9(device);
    // Passes drawing on to the Direct3D renderer with the fault chosen by --fault. The state check
    // below is given the inner renderer directly; the other modes draw through this one.
    FaultyRenderer renderer(direct3d9, o.fault);
    if (scene) {
        renderer.BeginFrame(0, 0, 0);
        // The whole trace is one frame on black. Its status is kept in a variable so that EndFrame
        // closes the scene before the return.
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
