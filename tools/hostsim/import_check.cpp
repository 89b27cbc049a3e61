/*
 * Reads a DLL's import table from its file, without loading it, and turns it into report lines:
 * one summary of modules and functions, then a failure line for what a host machine may lack.
 */
#include "tools/hostsim/import_check.h"

#include "tools/lib/dll_file/host_machine_imports.h"
#include "tools/lib/dll_file/pe_image.h"

std::vector<std::string> ImportLines(const std::string& path, bool& failed) {
    failed = false;
    std::vector<uint8_t> bytes;
    PeImage image;
    std::vector<PeImport> imports;
    std::string problem;
    // A file that cannot be read as a PE image gives no lines and no failure, whereas a broken
    // import table in a readable one fails.
    if (!ReadPeFile(path, bytes, image, problem)) return {};
    if (!ReadImports(bytes, image, imports, problem)) {
        failed = true;
        return {"FAILS    the DLL's imports: " + problem};
    }
    std::string listed;
    std::vector<std::string> lines;
    for (const PeImport& module : imports) {
        std::string functions;
        for (const std::string& function : module.functions) {
            functions += (functions.empty() ? "" : ", ") + function;
            const std::string missing = MissingOnHostMachines(module.dll, function);
            // A DLL a host may lack is said once, not for each of its functions.
            if (!missing.empty() && (lines.empty() || lines.back() != "FAILS    the DLL's imports: " + missing)) {
                lines.push_back("FAILS    the DLL's imports: " + missing);
            }
        }
        listed += (listed.empty() ? "" : ", ") + module.dll + " (" + functions + ")";
    }
    // Must come before the summary is inserted, since `lines` is never empty after that.
    failed = !lines.empty();
    lines.insert(lines.begin(), "imports  " + (listed.empty() ? std::string("nothing") : listed));
    return lines;
}
