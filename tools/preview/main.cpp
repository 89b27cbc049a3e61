/*
 * Draws the lens flare with the software renderer and writes pictures, in one of four modes that
 * main tries in this order: write the built-in textures, compare two folders of stills, draw one
 * sun, or write the stills, contact sheet and animation. ReadCommandLine fills a single Options
 * through the references held by the option list, so it has to run before a mode is chosen. A mode
 * that succeeds still checks that standard output was written before it answers with success.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/lib/files/file_names.h"
#include "tools/lib/files/output_folder.h"
#include "tools/lib/files/standard_output.h"
#include "tools/lib/files/standard_text.h"
#include "tools/lib/picture_options/flare_options.h"
#include "tools/lib/pictures/contact_sheet.h"
#include "tools/lib/pictures/picture_agreement.h"
#include "tools/lib/pictures/preview_pictures.h"
#include "tools/lib/preview_world/image.h"
#include "tools/lib/preview_world/software_renderer.h"
#include "tools/lib/program/exit_status_help.h"
#include "tools/lib/program/program_arguments.h"
#include "tools/preview/gif_writer.h"

namespace {

const char kHelpHead[] =
    "preview: draws the lens flare as the host would show it and writes pictures.\n"
    "\n"
    "usage: preview [options]\n";
const char kHelpTail[] =
    "\n"
    "Without --sun it writes into --out four stills (sun-high.png, sun-near-corner.png,\n"
    "sun-half-off-screen.png, sun-behind-tower-fading.png), contact-sheet.png (numbered\n"
    "frames of the path) and the path animated as sweep.gif or pan.gif. Each frame is\n"
    "written as it is drawn, so memory does not grow with --frames.\n"
    "\n";

// The middle of the help is made from the same list that reads the command line, so a new option
// shows up in both.
std::string HelpOf(const std::vector<Option>& options) {
    return WithExitStatuses((kHelpHead + OptionsHelp(options) + kHelpTail).c_str());
}

constexpr int kMaxSide = 8192;
constexpr int kWidestAnimation = 1024;
constexpr float kRadiansPerDegree = 3.14159265f / 180.0f;

// The values here are what a run without options uses. PreviewOptions reads `out` for its help
// text, so it must be called before the command line changes it.
struct Options {
    std::string out = "out/preview";
    int width = 640;
    int height = 360;
    int frames = 60;
    std::string path = "sweep";
    bool oneSun = false;
    // In radians, azimuth first; ReadSun converts from the degrees typed.
    SkyDirection sun = {0.0f, 0.0f};
    FlareLook look;
    std::string writeTextures;
    std::string compare;
};

// "AZ,EL", two finite decimal degrees.
bool ReadSun(const std::string& text, SkyDirection& sun) {
    // Without a comma the first part is the whole text and the second is empty, which the loop
    // refuses.
    const size_t comma = text.find(',');
    float degrees[2];
    const std::string parts[2] = {text.substr(0, comma), comma == std::string::npos ? "" : text.substr(comma + 1)};
    for (int k = 0; k < 2; ++k) {
        const std::string& part = parts[k];
        const auto read = std::from_chars(part.data(), part.data() + part.size(), degrees[k]);
        // The whole part has to be used up, so "10,20x" is refused. The order matters: degrees[k]
        // is set only when from_chars succeeds, and isfinite is needed because from_chars also
        // accepts "inf" and "nan".
        if (part.empty() || read.ec != std::errc() || read.ptr != part.data() + part.size() ||
            !std::isfinite(degrees[k])) {
            return false;
        }
    }
    // "90,-45" becomes about 1.571 and -0.785. `sun` is written only here, so a refused text
    // leaves it as it was.
    sun = {degrees[0] * kRadiansPerDegree, degrees[1] * kRadiansPerDegree};
    return true;
}

// The options keep references to `o`, so `o` must outlive the list and stay where it is.
std::vector<Option> PreviewOptions(Options& o) {
    return {
        Described(TextOption("--out", o.out), "DIR", "output folder (default " + o.out + ")"),
        SizeOption(o.width, o.height, kMaxSide),
        FramesOption(o.frames),
        Described(ValueOption("--path",
                              [&o](const std::string& value, std::string& error) {
                                  // Stored before it is checked; a refusal sets `error` and
                                  // returns false. The name later becomes part of the GIF's file
                                  // name.
                                  o.path = value;
                                  if (IsPath(value)) return true;
                                  error = "--path takes sweep or pan, not " + value;
                                  return false;
                              }),
                  "NAME",
                  "camera path: sweep (the sun crosses a still camera, passing behind a tower; the default) or pan "
                  "(the camera turns past a still sun)"),
        Described(ValueOption("--sun",
                              [&o](const std::string& value, std::string& error) {
                                  // Set apart from the direction because 0,0 is a sun that can be
                                  // asked for and also the default.
                                  o.oneSun = true;
                                  if (ReadSun(value, o.sun)) return true;
                                  error = "--sun takes AZ,EL, two finite numbers of degrees, not " + value;
                                  return false;
                              }),
                  "AZ,EL",
                  "write only sun.png: the sun at azimuth AZ and elevation EL in degrees, after the flare has faded "
                  "in"),
        Described(TexturesOption(o.look, "preview"), "DIR|RECIPE",
                  "flare textures from DIR/lensflare0.png to lensflare3.png, or made from the texture recipe RECIPE "
                  "(the format of tools/lib/texture_recipe/flare_textures.txt), instead of the built-in glow, ring, "
                  "disc and star"),
        Described(ElementsOption(o.look, "preview"), "FILE",
                  "draw the element table in FILE instead of the built-in one (the format of "
                  "flare/flare_elements.txt)"),
        Described(TextOption("--write-textures", o.writeTextures), "DIR",
                  "write the four built-in flare textures as DIR/lensflare0.png to lensflare3.png, for artists to "
                  "convert to the host's format, and stop"),
        Described(TextOption("--compare", o.compare), "DIR",
                  "compare the four stills of --out with those of the same names in DIR (flareview's), write "
                  "--out/compare.png with them side by side (software | Direct3D 9 | difference x 8), and stop; "
                  "status 1 when one differs beyond the tolerance or is missing"),
    };
}

bool Save(const Image& image, const std::string& path) { return SavePng(image, path, "preview"); }

}  // namespace

// Each still of the --out folder against the one of the same name in the other folder, and
// compare.png with them side by side under labelled columns. A still missing on either side is
// reported, and the others are still compared.
int Compare(const Options& o) {
    bool ok = true;
    std::vector<Image> strips;
    for (const char* name : kStillNames) {
        Image mine, theirs;
        const std::string myPath = o.out + "/" + name + ".png", theirPath = o.compare + "/" + name + ".png";
        std::string problem;
        // The second picture is read only when the first could be, so `problem` belongs to the
        // path chosen. The choice yields a temporary string, which the reference keeps alive to
        // the end of this round.
        const std::string& unread = !ReadPng(myPath, mine, problem)        ? myPath
                                    : !ReadPng(theirPath, theirs, problem) ? theirPath
                                                                           : "";
        if (!unread.empty()) {
            PrintText(stderr, "preview: cannot read %s: %s\n", unread.c_str(), problem.c_str());
            ok = false;
            continue;
        }
        const Agreement agreement = ComparePictures(mine, theirs);
        PrintText(stdout, "%-24s %s: %s\n", name, agreement.Agrees() ? "agrees" : "DIFFERS",
                  agreement.Describe().c_str());
        // One still that differs makes the result false for good, while the loop goes on to report
        // the rest.
        ok &= agreement.Agrees();
        strips.push_back(ComparisonStrip(mine, theirs));
    }
    // The layout below takes its measures from strips[0], so it needs at least one strip.
    if (strips.empty()) {
        return 1;
    }
    const Image labels = ComparisonLabels(strips[0].width);
    // Each strip takes its height plus 4 rows of gap: four strips 100 high under labels 20 high
    // make 20 + 4 * 104 = 436 rows, with the third strip starting at row 228.
    Image sheet(strips[0].width, labels.height + static_cast<int>(strips.size()) * (strips[0].height + 4));
    Paste(labels, sheet, 0, 0);
    for (size_t i = 0; i < strips.size(); ++i) {
        Paste(strips[i], sheet, 0, labels.height + static_cast<int>(i) * (strips[0].height + 4));
    }
    // Save stands on the right of &=, so the sheet is written even when a still differed or was
    // missing.
    ok &= Save(sheet, o.out + "/compare.png");
    return ok && StandardOutputWritten("preview") ? 0 : 1;
}

int main(int argc, char** argv) {
    // Each line as it is written, so that what goes to stdout and stderr keeps its order.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Options o;
    const std::vector<Option> options = PreviewOptions(o);
    std::string error;
    std::vector<std::string> operands;
    const int status =
        StatusAfter(ReadCommandLine(ProgramArguments(argc, argv), options, HelpOf(options).c_str(), error, operands, 0),
                    "preview", error);
    // A negative status means go on; zero or more ends the program here.
    if (status >= 0) {
        // A table whose content is wrong is bad input, not a mistake on the command line.
        return status == kStatusUsageOrAccess ? o.look.inputStatus : status;
    }
    // The textures and the comparison come before the output folder is made and the renderer set
    // up, as neither needs them. With both options given, the textures win.
    if (!o.writeTextures.empty()) {
        return WriteFlareTextures(o.writeTextures, "preview") && StandardOutputWritten("preview")
                   ? kStatusDone
                   : kStatusUsageOrAccess;
    }
    if (!o.compare.empty()) {
        return Compare(o);
    }
    if (!MakeOutputFolder(o.out, "preview")) return kStatusUsageOrAccess;
    SoftwareRenderer renderer(o.width, o.height);
    std::string problem;
    // Tried once before any picture is drawn, so a module that does not attach ends the run with
    // its reason and no pictures.
    if (!ModuleAttaches(renderer, o.look, problem)) {
        PrintText(stderr, "preview: %s\n", problem.c_str());
        return 1;
    }
    PrintText(stdout, "preview: pictures in %s/\n", o.out.c_str());
    if (o.oneSun) {
        // The one sun is seen through the sweep's camera, whatever --path says.
        const bool saved = Save(DrawStill(renderer, o.look, o.sun, SweepCamera()), o.out + "/sun.png");
        return saved && StandardOutputWritten("preview") ? kStatusDone : kStatusUsageOrAccess;
    }

    // The animation takes each frame as it is drawn, at most 1024 pixels wide.
    const std::string gif = o.out + "/" + o.path + ".gif";
    // Milliseconds become the hundredths of a second that GifWriter takes: 40 ms would be 4.
    GifWriter animation(gif, static_cast<int>(kFrameMilliseconds / 10));
    const PreviewPictures pictures = WritePreviewPictures(renderer, o.look, o.path, o.frames, o.out, "preview",
                                                          [&animation](int, const Image& frame) {
                                                              // The result of Add is passed over and true
                                                              // returned, so a GIF that fails does not stop the
                                                              // other pictures; Close tells of the failure
                                                              // afterwards.
                                                              animation.Add(Thumbnail(frame, kWidestAnimation));
                                                              return true;
                                                          });
    bool ok = pictures.written;
    // Close comes after the last frame and decides whether the GIF exists at all. Its failure
    // changes the exit status but leaves the pictures already written.
    if (animation.Close()) {
        PrintText(stdout, "  %s\n", gif.c_str());
    } else {
        PrintText(stderr, "preview: cannot write %s: %s\n", gif.c_str(), animation.problem().c_str());
        ok = false;
    }
    return ok && StandardOutputWritten("preview") ? kStatusDone : kStatusUsageOrAccess;
}
