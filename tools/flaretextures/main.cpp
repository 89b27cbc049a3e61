// flaretextures: the four flare textures of a texture recipe as PNG files, for the host's
// texture tool.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tools/lib/files/file_names.h"
#include "tools/lib/files/reserved_name.h"
#include "tools/lib/files/standard_output.h"
#include "tools/lib/files/standard_text.h"
#include "tools/lib/preview_world/texture.h"
#include "tools/lib/program/command_line.h"
#include "tools/lib/program/exit_status.h"
#include "tools/lib/program/exit_status_help.h"
#include "tools/lib/program/own_console.h"
#include "tools/lib/program/program_arguments.h"

namespace {

const char kHelpHead[] =
    "flaretextures: writes the four flare textures of a texture recipe as PNG files.\n"
    "\n"
    "usage: flaretextures RECIPE [--out DIR] [--force]\n"
    "  RECIPE              the texture recipe, a file like flare_textures.txt\n";
const char kHelpTail[] =
    "\n"
    "A recipe dropped on flaretextures.exe is made so: my-textures.txt gives the\n"
    "folder my-textures beside it, with lensflare0.png to lensflare3.png, white on\n"
    "black with no alpha, for the host's texture tool. Each file is written under a\n"
    "temporary name and renamed when whole.\n"
    "\n";

// The options' own lines go between head and tail, so the help follows the list Make builds. The
// joined string is a temporary that lives until WithExitStatuses has returned, which is as long as
// its c_str() is needed.
std::string HelpOf(const std::vector<Option>& options) {
    return WithExitStatuses((kHelpHead + OptionsHelp(options) + kHelpTail).c_str());
}

// Hands back the status it was given, so a caller can say the reason and leave in one return
// statement.
int Refuse(const std::string& what, const std::string& why, int status) {
    PrintText(stderr, "flaretextures: %s: %s\n", ShownName(what).c_str(), why.c_str());
    return status;
}

// The folder a dropped recipe's textures go to: beside it, named as it is without its ending.
std::string BesideRecipe(const std::string& recipe) {
    std::filesystem::path path = PathOf(recipe);
    // Only the last ending goes: my.textures.txt gives my.textures. A recipe without an ending
    // keeps its whole name, which is then the recipe file itself, and Make refuses it as a file,
    // not a folder.
    path.replace_extension();
    return NameOf(path);
}

int Make(const std::vector<std::string>& arguments) {
    std::string out;
    bool force = false;
    std::vector<std::string> operands;
    std::string error;
    const std::vector<Option> options = {
        Described(TextOption("--out", out), "DIR",
                  "the folder to write them in (default: RECIPE's name without its ending, beside it)"),
        Described(FlagOption("--force", force), "", "write over PNG files of the same names in DIR"),
    };
    const int status = StatusAfter(ReadCommandLine(arguments, options, HelpOf(options).c_str(), error, operands, 1),
                                   "flaretextures", error);
    // A negative status means there is work to do; zero or more is the exit status.
    if (status >= 0) return status;
    if (operands.empty()) {
        if (!HasOwnConsole()) return SayMistake("flaretextures", "no texture recipe given");
        PrintText(stderr,
                  "flaretextures: no texture recipe given: drop a recipe, such as flare_textures.txt, on "
                  "flaretextures.exe, and it writes its four PNG files in a folder beside it\n");
        return kStatusUsageOrAccess;
    }
    const std::string recipe = operands[0];
    TextureSet set;
    std::vector<std::string> faults;
    // The status for a recipe that cannot be used, unless ReadTextureRecipe puts another in its
    // place.
    int recipeStatus = kStatusBadContent;
    if (!ReadTextureRecipe(recipe, set, faults, &recipeStatus)) {
        for (const std::string& fault : faults) PrintText(stderr, "flaretextures: %s\n", fault.c_str());
        return recipeStatus;
    }
    if (out.empty()) out = BesideRecipe(recipe);
    std::error_code failure;
    // The first look does not follow a link, the second does. A link to a folder therefore passes,
    // while a link that leads nowhere exists as a link but is no folder, and is refused here. A
    // name that does not exist yet passes too, and the folder is made below.
    const std::filesystem::file_status folder = std::filesystem::symlink_status(PathOf(out), failure);
    if (std::filesystem::exists(folder) &&
        !std::filesystem::is_directory(std::filesystem::status(PathOf(out), failure))) {
        return Refuse(out, "is a file, not a folder", kStatusUsageOrAccess);
    }
    std::vector<std::string> paths;
    // All the names are checked before the folder is made or a picture written, so a refusal in
    // this loop leaves the disk as it was. --force lifts only the check for existing files, not
    // the one for reserved names.
    for (int i = 0; i < kRecipeTextures; ++i) {
        paths.push_back(InFolder(out, FlareTextureFileName(i)));
        const std::string reserved = ReservedNameProblem(paths.back());
        if (!reserved.empty()) return Refuse(paths.back(), reserved, kStatusUsageOrAccess);
        if (!force && std::filesystem::exists(std::filesystem::symlink_status(PathOf(paths.back()), failure))) {
            return Refuse(paths.back(), "exists; give --out another folder, or --force to write over it",
                          kStatusUsageOrAccess);
        }
    }
    std::filesystem::create_directories(PathOf(out), failure);
    // The error code is tested, not the returned bool, which is false also when the folder was
    // there already. The call sets the code anew, so nothing left by the lookups above counts.
    if (failure) return Refuse(out, "cannot make the folder: " + failure.message(), kStatusUsageOrAccess);
    for (int i = 0; i < kRecipeTextures; ++i) {
        std::string problem;
        if (!WritePng(MakeTexture(set.textures[i]), paths[i], problem)) {
            // Pictures written before the failure stay, and this line names them: a failure at i =
            // 2 says that 0 to 1 were written. At i = 0 there is none to name, and i - 1 would be
            // no texture.
            if (i > 0) {
                PrintText(stderr, "flaretextures: wrote %s to %s only\n", FlareTextureFileName(0).c_str(),
                          FlareTextureFileName(i - 1).c_str());
            }
            return Refuse(paths[i], "cannot write it: " + problem, kStatusUsageOrAccess);
        }
    }
    PrintText(stdout, "flaretextures: wrote %s to %s from %s\n", ShownName(paths.front()).c_str(),
              FlareTextureFileName(kRecipeTextures - 1).c_str(), ShownName(recipe).c_str());
    // The pictures are whole by now, but a closing line that could not be written still makes the
    // exit status a failure.
    return StandardOutputWritten("flaretextures") ? kStatusDone : kStatusUsageOrAccess;
}

}  // namespace

int main(int argc, char** argv) {
    StartStandardText("flaretextures");
    // Make returns its status instead of ending the program, so refusals and successes alike pass
    // HoldOwnConsole before the exit.
    const int status = Make(ProgramArguments(argc, argv));
    HoldOwnConsole();
    return status;
}
