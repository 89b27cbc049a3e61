// flarebake: a lens flare DLL with another element table, without a compiler. The table goes
// into the DLL's .flare section; the code, and so what the DLL does with its rows, stays.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "atomic_file.h"
#include "default_input.h"
#include "element_table.h"
#include "flare_section.h"
#include "input_file.h"
#include "standard_output.h"
#include "tools/entity_calls/flare_elements_of.h"

namespace {

const char kHelp[] =
    "flarebake: writes a copy of a lens flare DLL that draws another element table.\n"
    "\n"
    "usage: flarebake TABLE [--dll IN] --out OUT [--force]\n"
    "  TABLE        the element table, in the format of lensflare-elements.txt\n"
    "  --dll IN     the DLL to start from (default: the lensflare.dll beside flarebake)\n"
    "  --out OUT    the DLL to write; never IN itself\n"
    "  --force      write over an existing OUT\n"
    "  --help       this text\n"
    "\n"
    "OUT is IN with the 17 rows of its .flare section replaced by TABLE's, and its checksum made\n"
    "right where it has one: byte for byte the DLL a build with TABLE makes. It is written under\n"
    "a temporary name and renamed when whole, so a failure leaves nothing behind.\n"
    "\n"
    "exit status: 0 done; 1 a check failed, a file's content is wrong or an output could not be\n"
    "written; 2 a mistake on the command line, or a file that cannot be read or loaded.\n";

constexpr int kBadInput = kStatusBadContent;
constexpr int kBadCommandLine = kStatusUsage;

int Refuse(const std::string& what, const std::string& why, int status = kBadInput) {
    std::fprintf(stderr, "flarebake: %s: %s\n", what.c_str(), why.c_str());
    return status;
}

int Mistake(const std::string& what) {
    std::fprintf(stderr, "flarebake: %s (see --help)\n", what.c_str());
    return kBadCommandLine;
}

}  // namespace

int main(int argc, char** argv) {
    std::string table, in, out;
    bool force = false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--help") {
            std::fputs(kHelp, stdout);
            return StandardOutputWritten("flarebake") ? 0 : 1;
        }
        if (word == "--force") {
            force = true;
        } else if (word == "--dll" || word == "--out") {
            if (i + 1 == argc) return Mistake(word + " takes a file");
            (word == "--dll" ? in : out) = argv[++i];
        } else if (word.size() > 1 && word[0] == '-') {
            return Mistake("unknown option " + word);
        } else if (table.empty()) {
            table = word;
        } else {
            return Mistake("one table only: " + table + " or " + word);
        }
    }
    if (table.empty()) return Mistake("no element table given");
    if (out.empty()) return Mistake("no --out given");
    if (in.empty()) in = DefaultInput();

    ElementTable rows;
    int status = kBadInput;
    if (!ReadElementTableOrSay(table, rows, "flarebake", &status)) return status;
    LensFlareFile dll;
    std::string problem, noTable;
    if (!ReadLensFlareFile(in, dll, problem, noTable)) {
        return Refuse(in, problem, InputFileProblem(in).empty() ? kBadInput : kBadCommandLine);
    }
    if (!dll.hasTable) return Refuse(in, noTable + ", so its table cannot be replaced");

    std::error_code error;
    if (std::filesystem::equivalent(in, out, error))
        return Refuse(out, "is the input DLL, which is never written over");
    if (std::filesystem::exists(out, error) && !force) {
        return Refuse(out, "exists; --force writes over it");
    }
    FlareElement elements[kFlareElementCount];
    FlareElementsOf(rows, elements);
    dll.WriteRows(elements);
    if (!WriteWholeFile(out, dll.bytes.data(), dll.bytes.size(), problem)) {
        return Refuse(out, "cannot write it: " + problem);
    }
    std::printf("flarebake: wrote %s: %s with the element table of %s\n", out.c_str(), in.c_str(), table.c_str());
    return StandardOutputWritten("flarebake") ? 0 : 1;
}
