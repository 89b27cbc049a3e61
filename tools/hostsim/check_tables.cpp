/*
 * Settles which flare element table a module is held to, and refuses a check whose tables
 * contradict each other. ReconcileTables leads: it parses the built-in table, decodes the entity's
 * rows from the text of a probe that has already run, and reads the DLL's section from its file.
 * Rows are compared byte for byte, and the lists of unlike rows go into CheckTables beside the
 * tables. A table found in the section takes precedence over the built-in one. A table named by
 * --elements is only compared, never held to.
 */
#include "tools/hostsim/check_tables.h"

#include <cstdlib>
#include <cstring>

#include "tools/hostsim/check_child.h"
#include "tools/hostsim/committed_scenes.h"
#include "tools/lib/dll_file/flare_section.h"
#include "tools/lib/elements/flare_elements_of.h"
#include "tools/lib/entity_calls/entity_calls.h"
#include "tools/lib/files/file_names.h"
#include "tools/lib/program/exit_status.h"

// The rows, from 0, where `rows` are not `expected`'s.
std::vector<int> RowsUnlike(const FlareElement* rows, const FlareElement* expected) {
    std::vector<int> unlike;
    for (int i = 0; i < kFlareElementCount; ++i) {
        // Bytes are compared, not values, so two numbers that are equal but stored differently
        // still make the row unlike.
        if (std::memcmp(&rows[i], &expected[i], sizeof rows[i]) != 0) unlike.push_back(i);
    }
    return unlike;
}

// "row 3 differs" or "rows 3 and 17 differ", counting from 1 as the table file does.
std::string RowsDiffer(const std::vector<int>& rows) {
    std::string text = rows.size() == 1 ? "row " : "rows ";
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows {2, 16} give "rows 3 and 17 differ", and {0, 2, 16} give "rows 1, 3 and 17 differ".
        // An empty list would name no row at all, so test for it first.
        text += (i == 0 ? "" : i + 1 == rows.size() ? " and " : ", ") + std::to_string(rows[i] + 1);
    }
    return text + (rows.size() == 1 ? " differs" : " differ");
}

// "it has no .flare section" as the DLL's: "the DLL has no .flare section".
std::string DllOwn(const std::string& missing) {
    // The blank in "it " keeps "its " from matching here. Words that begin with neither come back
    // unchanged.
    return missing.compare(0, 3, "it ") == 0    ? "the DLL " + missing.substr(3)
           : missing.compare(0, 4, "its ") == 0 ? "the DLL's " + missing.substr(4)
                                                : missing;
}

namespace {

DllTable ReadDllTable() {
    DllTable table;
    if (!entity_calls::LoadsDlls()) return table;
    LensFlareFile file;
    std::string problem;
    const bool read = ReadLensFlareFile(entity_calls::ModulePath(), file, problem, table.missing);
    // This runs before the outcome of the read is looked at, so a section that holds no usable
    // table can still count as present.
    for (const PeSection& section : file.image.sections) table.sectionPresent |= section.name == kFlareSectionName;
    if (read && file.hasTable) {
        file.ReadRows(table.rows);
        table.inSection = true;
    } else if (table.missing.empty()) {
        // A reason already in `missing` stands. Otherwise a problem with the file itself goes
        // before one with its table.
        table.missing = problem.empty() ? file.tableProblem : problem;
    }
    return table;
}

bool BuiltInTable(ElementTable& table) {
    // The faults are dropped: the caller has one refusal for them all.
    std::vector<std::string> faults;
    return ParseElementTable(kBuiltInElementTable, "flare_elements.txt", table, faults);
}

// The probe's rows, from its line; false when it found no lens flare, with its words in `why`.
bool ProbedRows(const std::string& body, FlareElement (&rows)[kFlareElementCount], std::string& why) {
    if (body.compare(0, std::strlen(kLensFlare), kLensFlare) != 0) {
        // Tells a probe that said no, whose first line becomes the reason, from one that gave
        // neither answer.
        const size_t from = body.compare(0, std::strlen(kNotLensFlare), kNotLensFlare) == 0 ? 0 : std::string::npos;
        why = from == 0 ? body.substr(0, body.find('\n')) : "not a lens flare: its probe wrote no answer";
        return false;
    }
    uint32_t words[kTableWords];
    const char* at = body.c_str() + std::strlen(kLensFlare);
    for (uint32_t& word : words) {
        char* end = nullptr;
        // strtoul skips the white space before a word and leaves `end` after it: "3F800000" gives
        // 1065353216. When it finds no digits, `end` stays at `at`, which is how a short answer
        // shows.
        const unsigned long value = std::strtoul(at, &end, 16);
        if (end == at) {
            why = "not a lens flare: its probe's answer is cut short";
            return false;
        }
        word = static_cast<uint32_t>(value);
        at = end;
    }
    // Copied only once every word is in, so a failed probe leaves the caller's rows as they were.
    std::memcpy(rows, words, sizeof words);
    return true;
}

}  // namespace

int ReconcileTables(const CheckSettings& settings, const ChildReport& probe, const std::string& module,
                    CheckTables& tables, std::string& refusal) {
    ElementTable builtInTable;
    if (!BuiltInTable(builtInTable)) {
        refusal = "hostsim: the built-in element table compiled into this program cannot be read";
        return kStatusUsageOrAccess;
    }
    FlareElement(&builtIn)[kFlareElementCount] = tables.builtIn;
    FlareElementsOf(builtInTable, builtIn);
    FlareElement(&entityRows)[kFlareElementCount] = tables.entityRows;
    std::string notLensFlare;
    // A probe with failures is not parsed, so `notLensFlare` stays empty then and the refusal
    // below takes the first failure's words instead.
    tables.lensFlare = probe.failures.empty() && ProbedRows(probe.body, entityRows, notLensFlare);
    const bool lensFlare = tables.lensFlare;
    // An empty list means "no row differs" only when `lensFlare` is true. The same goes for
    // `ownRows` and `inSection`.
    tables.entityOwn = lensFlare ? RowsUnlike(entityRows, builtIn) : std::vector<int>();
    const std::vector<int>& entityOwn = tables.entityOwn;
    tables.own = ReadDllTable();
    const DllTable& own = tables.own;
    tables.ownRows = own.inSection ? RowsUnlike(own.rows, builtIn) : std::vector<int>();

    // The table the module is held to: its section's, or the built-in one.
    std::memcpy(tables.heldTo, own.inSection ? own.rows : builtIn, sizeof tables.heldTo);
    if (settings.elements) {
        const std::string fileName = ShownName(settings.elementsFile);
        const std::string& file = fileName;
        FlareElement fileRows[kFlareElementCount];
        FlareElementsOf(*settings.elements, fileRows);
        // With neither a section nor a lens flare, this compares rows the probe never filled. The
        // test for that case must therefore come before the one that reports `unlike` for the
        // entity.
        const std::vector<int> unlike = RowsUnlike(own.inSection ? own.rows : entityRows, fileRows);
        if (own.inSection && !unlike.empty()) {
            refusal = "hostsim: " + module + ": its element table is not that of " + file + ": row " +
                      std::to_string(unlike.front() + 1) + " differs";
            return kStatusBadContent;
        }
        if (!own.inSection && !lensFlare) {
            const std::string why = probe.failures.empty() ? notLensFlare : probe.failures.front().words;
            refusal = "hostsim: " + module + ": " + why + "; --check --elements checks only a lens flare's table";
            return kStatusBadContent;
        }
        if (!own.inSection && !unlike.empty()) {
            refusal = "hostsim: " + module + ": its element table is not that of " + file + ": row " +
                      std::to_string(unlike.front() + 1) + " differs";
            return kStatusBadContent;
        }
        // Here the entity's rows match the file's but not the built-in ones. Without a section,
        // `heldTo` is the built-in table, so the module would be held to rows it does not have.
        if (!own.inSection && !entityOwn.empty()) {
            refusal = "hostsim: " + module + ": its element table is " + file +
                      "'s, which is not the built-in one, and it has no " + kFlareSectionName +
                      " section to hold it to; only a DLL with the built-in table can be checked";
            return kStatusBadContent;
        }
    }
    // Also true when the section holds the same bytes as the built-in table. The refusals above
    // return before this and leave the default, so it tells something only with kStatusDone.
    tables.builtInRows = RowsUnlike(tables.heldTo, builtIn).empty();
    return kStatusDone;
}
