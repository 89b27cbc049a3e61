/*
 * Prepares a folder for output, refusing reserved names and paths blocked by a file before it
 * creates anything, so that the message can name the part in the way.
 */
#include "tools/lib/files/output_folder.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "tools/lib/files/file_names.h"
#include "tools/lib/files/reserved_name.h"
#include "tools/lib/files/standard_text.h"

bool MakeOutputFolder(const std::string& folder, const char* program) {
    const std::string reserved = ReservedNameProblem(folder);
    if (!reserved.empty()) {
        PrintText(stderr, "%s: %s: %s\n", program, ShownName(folder).c_str(), reserved.c_str());
        return false;
    }
    std::error_code failure;
    // The folder itself, or the first of its parents that is there, must be a folder.
    for (std::filesystem::path at = PathOf(folder); !at.empty(); at = at.parent_path()) {
        const std::filesystem::file_status status = std::filesystem::status(at, failure);
        if (!std::filesystem::exists(status)) {
            // A root is its own parent, so without this a missing drive would loop forever. A
            // relative path ends at an empty parent instead.
            if (at == at.parent_path()) break;
            continue;
        }
        if (!std::filesystem::is_directory(status)) {
            PrintText(stderr, "%s: %s: is a file, not a folder\n", program, ShownName(NameOf(at)).c_str());
            return false;
        }
        break;
    }
    std::filesystem::create_directories(PathOf(folder), failure);
    // An error does not matter if the folder is there after all, for instance because another
    // program has just made it.
    if (failure && !std::filesystem::is_directory(PathOf(folder))) {
        PrintText(stderr, "%s: %s: cannot make the folder: %s\n", program, ShownName(folder).c_str(),
                  failure.message().c_str());
        return false;
    }
    return true;
}
