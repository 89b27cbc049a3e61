/*
 * Builds command-line options whose callbacks write straight into the caller's variables and
 * FlareLook. These are captured by reference, so they must outlive the option. A callback returns
 * false for a value it cannot use. The number options then explain why through `error`, while the
 * texture and element options leave `error` empty and record a status in the look's inputStatus.
 */
#include "tools/lib/picture_options/flare_options.h"

#include "flare/flare_resources.h"
#include "tools/lib/files/file_names.h"
#include "tools/lib/files/input_file.h"
#include "tools/lib/files/standard_text.h"
#include "tools/lib/program/exit_status.h"

Option FramesOption(int& frames) {
    const Option option = ValueOption("--frames", [&frames](const std::string& value, std::string& error) {
        if (ReadWholeNumber(value, kFewestSweepFrames, kMostSweepFrames, frames)) return true;
        error = "--frames takes a whole number from " + std::to_string(kFewestSweepFrames) + " to " +
                std::to_string(kMostSweepFrames) + ", not " + value;
        return false;
    });
    // The help shows the value `frames` holds now as the default, so the caller sets it before
    // making the option.
    return Described(option, "N",
                     "frames of the camera path, " + std::to_string(kFewestSweepFrames) + " to " +
                         std::to_string(kMostSweepFrames) + " (default " + std::to_string(frames) + ")");
}

std::string SizeRange(int largest) {
    return "each side " + std::to_string(kSmallestSide) + " to " + std::to_string(largest);
}

Option SizeOption(int& width, int& height, int largest) {
    const Option option =
        ValueOption("--size", [&width, &height, largest](const std::string& value, std::string& error) {
            const size_t x = value.find('x');
            // Split at the first x: "640x480" gives "640" and "480", while in "640x480x2" the
            // height's text is "480x2".
            if (x != std::string::npos && ReadWholeNumber(value.substr(0, x), kSmallestSide, largest, width) &&
                ReadWholeNumber(value.substr(x + 1), kSmallestSide, largest, height)) {
                return true;
            }
            error = "--size takes WxH, each a whole number from " + std::to_string(kSmallestSide) + " to " +
                    std::to_string(largest) + ", not " + value;
            return false;
        });
    return Described(option, "WxH",
                     "the pictures' size in pixels, " + SizeRange(largest) + " (default " + std::to_string(width) +
                         "x" + std::to_string(height) + ")");
}

namespace {

// The textures are replaced only once the recipe has been read, so a faulty one leaves the look's
// earlier textures in place.
bool TakeTextureRecipe(const std::string& path, FlareLook& look, const char* program) {
    TextureSet set;
    std::vector<std::string> faults;
    if (!ReadTextureRecipe(path, set, faults, &look.inputStatus)) {
        for (const std::string& fault : faults) PrintText(stderr, "%s: %s\n", program, fault.c_str());
        return false;
    }
    look.textures = MakeTextures(set);
    return true;
}

}  // namespace

Option TexturesOption(FlareLook& look, const char* program) {
    return ValueOption("--textures", [&look, program](const std::string& value, std::string& error) {
        error.clear();
        // The answer sorts the value: empty means a file, read as a recipe; "is a folder" leads on
        // to the texture files; anything else is printed as the reason for refusing.
        const std::string notFolder = InputFileProblem(value);
        if (notFolder.empty()) return TakeTextureRecipe(value, look, program);
        if (notFolder != "is a folder") {
            PrintText(stderr, "%s: %s: %s\n", program, ShownName(value).c_str(), notFolder.c_str());
            look.inputStatus = kStatusUsageOrAccess;
            return false;
        }
        FlareTextureFiles files = ReadFlareTextures(value);
        bool whole = true;
        // An empty entry means no problem. The loop goes on after a fault, so that one run prints
        // them all.
        for (const std::string& problem : files.problems) {
            if (problem.empty()) continue;
            PrintText(stderr, "%s: %s\n", program, problem.c_str());
            whole = false;
        }
        if (!whole) {
            // With 3 of the 4 textures found, the status is the one for usage or access; with all
            // 4 found and one of them faulty, it is the one for bad content.
            look.inputStatus = files.found < kFlareTextureCount ? kStatusUsageOrAccess : kStatusBadContent;
            return false;
        }
        look.textures = std::move(files.textures);
        return true;
    });
}

// The look's elements and `file` change only after a successful read, so a failed one keeps the
// earlier table and path. `file` may be null.
bool ReadElementsOperand(const std::string& name, FlareLook& look, const char* program, std::string* file) {
    ElementTable table;
    if (!ReadElementTableOrSay(name, table, program, &look.inputStatus)) return false;
    look.elements = table;
    if (file != nullptr) *file = name;
    return true;
}

Option ElementsOption(FlareLook& look, const char* program, std::string* file) {
    return ValueOption("--elements", [&look, program, file](const std::string& value, std::string& error) {
        error.clear();
        return ReadElementsOperand(value, look, program, file);
    });
}
