// flarebake: a lens flare DLL with another element table, without a compiler. The table goes
// into the DLL's .flare section; the code, and so what the DLL does with its rows, stays.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tools/flarebake/default_input.h"
#include "tools/lib/dll_file/flare_section.h"
#include "tools/lib/elements/element_table.h"
#include "tools/lib/elements/flare_elements_of.h"
#include "tools/lib/files/atomic_file.h"
#include "tools/lib/files/file_names.h"
#include "tools/lib/files/reserved_name.h"
#include "tools/lib/files/standard_output.h"
#include "tools/lib/files/standard_text.h"
#include "tools/lib/program/command_line.h"
#include "tools/lib/program/exit_status_help.h"
#include "tools/lib/program/own_console.h"
#include "tools/lib/program/program_arguments.h"

namespace {

const char kHelpHead[] =
    "flarebake: writes a copy of a lens flare DLL that draws another element table.\n"
    "\n"
    "usage: flarebake TABLE [--out OUT] [--dll IN] [--force]\n"
    "  TABLE               the element table, a file like lensflare-elements.txt\n";
const char kHelpTail[] =
    "\n"
    "A table dropped on flarebake.exe is baked so: my-flare.txt gives my-flare.dll.\n"
    "OUT is IN with the 17 rows of its .flare section replaced by TABLE's, and its\n"
    "checksum made right where it has one: byte for byte the DLL a build with TABLE\n"
    "makes. It is written under a temporary name and renamed when whole, so a\n"
    "failure leaves nothing behind.\n"
    "\n";

// The option list is generated between the two fixed parts, so an option added in Bake shows up in
// the help without a change here.
std::string HelpOf(const std::vector<Option>& options) {
    return WithExitStatuses((kHelpHead + OptionsHelp(options) + kHelpTail).c_str());
}

// Hands back the status it was given, so that a caller can report and leave in one statement.
int Refuse(const std::string& what, const std::string& why, int status) {
    PrintText(stderr, "flarebake: %s: %s\n", ShownName(what).c_str(), why.c_str());
    return status;
}

int Mistake(const std::string& what) { return SayMistake("flarebake", what); }

// The DLL a dropped table is baked into: beside it, its name with .dll for its ending.
std::string BesideTable(const std::string& table) {
    // Only the last ending is replaced: flare.v2.txt gives flare.v2.dll, and a name without an
    // ending gets .dll added.
    std::filesystem::path path = PathOf(table);
    path.replace_extension(".dll");
    return NameOf(path);
}

// Runs from the cheapest check to the write: the command line, the table, the DLL, the target,
// then the bake in memory. OUT is touched only by the last step, so a refusal before it leaves the
// disk as it was.
int Bake(const std::vector<std::string>& arguments) {
    std::string in, out;
    bool force = false;
    std::vector<std::string> operands;
    std::string error;
    const std::vector<Option> options = {
        Described(TextOption("--out", out), "OUT",
                  "the DLL to write (default: TABLE's name with .dll, beside it, never written over); never IN "
                  "itself"),
        Described(TextOption("--dll", in), "IN", "the DLL to start from (default: the lensflare.dll beside flarebake)"),
        Described(FlagOption("--force", force), "", "write over an existing OUT"),
    };
    const int status = StatusAfter(ReadCommandLine(arguments, options, HelpOf(options).c_str(), error, operands, 1),
                                   "flarebake", error);
    // A negative status means carry on; any other is the program's exit status.
    if (status >= 0) return status;
    if (operands.empty()) {
        // Started by a double-click, there is no command line to give: a drop is the way.
        if (!HasOwnConsole()) return Mistake("no element table given");
        PrintText(stderr,
                  "flarebake: no element table given: drop a table, such as lensflare-elements.txt, on "
                  "flarebake.exe, and it writes the DLL with that table beside it\n");
        return kStatusUsageOrAccess;
    }
    const std::string table = operands[0];
    // Caught by name before the file is read, so that a DLL given as the table gets this answer
    // and not a complaint about its rows.
    if (HasEnding(table, ".dll")) {
        return Mistake(ShownName(table) +
                       " is a DLL; flarebake takes an element table, such as lensflare-elements.txt");
    }
    // Remembered because `out` is filled in next, and the message for an existing file depends on
    // who chose the name.
    const bool beside = out.empty();
    if (beside) out = BesideTable(table);
    if (in.empty()) in = DefaultInput();

    ElementTable rows;
    int tableStatus = kStatusBadContent;
    if (!ReadElementTableOrSay(table, rows, "flarebake", &tableStatus)) return tableStatus;
    LensFlareFile dll;
    std::string problem, noTable;
    bool unreadable = false;
    if (!ReadLensFlareFile(in, dll, problem, noTable, &unreadable)) {
        return Refuse(in, problem, unreadable ? kStatusUsageOrAccess : kStatusBadContent);
    }
    if (!dll.hasTable) return Refuse(in, noTable + ", so its table cannot be replaced", kStatusBadContent);
    // Copied before WriteRows changes the bytes, as BakeProblem needs both the old and the new.
    const LensFlareFile original = dll;

    const std::string reserved = ReservedNameProblem(out);
    if (!reserved.empty()) return Refuse(out, reserved, kStatusUsageOrAccess);
    std::error_code failure;
    // Looks at a link itself and not at what it points to, so even a link to nothing counts as
    // existing and needs --force.
    const std::filesystem::file_status target = std::filesystem::symlink_status(PathOf(out), failure);
    if (std::filesystem::is_directory(target)) return Refuse(out, "is a folder", kStatusUsageOrAccess);
    // Compares the files and not the spelling of their paths, so ./a.dll and a.dll count as the
    // same. It stands before the test of `force`, so --force cannot get past it. An OUT that does
    // not exist yet gives false, and the bake goes on.
    if (std::filesystem::equivalent(PathOf(in), PathOf(out), failure)) {
        return Refuse(out, "is the input DLL, which is never written over", kStatusUsageOrAccess);
    }
    if (std::filesystem::exists(target) && !force) {
        return Refuse(
            out,
            beside ? "exists; give --out another name, or --force to write over it" : "exists; --force writes over it",
            kStatusUsageOrAccess);
    }
    FlareElement elements[kFlareElementCount];
    FlareElementsOf(rows, elements);
    dll.WriteRows(elements);
    // Checked while the result is still only in memory; a problem here means that no file is
    // written.
    problem = BakeProblem(original, dll.bytes);
    if (!problem.empty()) return Refuse(in, problem, kStatusBadContent);
    if (!WriteWholeFile(out, dll.bytes.data(), dll.bytes.size(), problem)) {
        return Refuse(out, "cannot write it: " + problem, kStatusUsageOrAccess);
    }
    PrintText(stdout, "flarebake: wrote %s: %s with the element table of %s\n", ShownName(out).c_str(),
              ShownName(in).c_str(), ShownName(table).c_str());
    // By now the DLL is in place; a message that could not be written still makes the exit status
    // a failure.
    return StandardOutputWritten("flarebake") ? kStatusDone : kStatusUsageOrAccess;
}

}  // namespace

int main(int argc, char** argv) {
    StartStandardText("flarebake");
    const int status = Bake(ProgramArguments(argc, argv));
    // Comes after Bake, so that its messages are already out, and the status is kept to be
    // returned afterwards.
    HoldOwnConsole();
    return status;
}
