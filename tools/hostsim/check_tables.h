#pragma once

#include <string>
#include <vector>

#include "flare/flare_element.h"
#include "tools/hostsim/child_report.h"
#include "tools/hostsim/scene_check.h"

// The rows, from 0, where `rows` are not `expected`'s.
std::vector<int> RowsUnlike(const FlareElement* rows, const FlareElement* expected);
// "row 3 differs" or "rows 3 and 17 differ", counting from 1 as the table file does.
std::string RowsDiffer(const std::vector<int>& rows);

// The DLL's own element table, read from its .flare section in the file, without loading it;
// `missing` says why there is none: no section, or one of another size.
struct DllTable {
    bool inSection = false;
    bool sectionPresent = false;  // a section of the name, whether or not it holds a table
    std::string missing;
    FlareElement rows[kFlareElementCount] = {};
};
// "it has no .flare section" as the DLL's: "the DLL has no .flare section".
std::string DllOwn(const std::string& missing);

// The element tables a check holds against each other: the built-in one, the DLL's section's,
// the entity's after init as the probe read it, and the one --elements names.
struct CheckTables {
    FlareElement builtIn[kFlareElementCount] = {};
    bool lensFlare = false;  // the probe found this module's lens flare, with these rows
    FlareElement entityRows[kFlareElementCount] = {};
    std::vector<int> entityOwn;  // the entity's rows unlike the built-in ones
    DllTable own;
    std::vector<int> ownRows;                      // the section's rows unlike the built-in ones
    FlareElement heldTo[kFlareElementCount] = {};  // what the module is held to
    bool builtInRows = true;                       // and whether that is the built-in table
};

// Reads and holds the tables against each other, from the probe's report: kStatusDone, or the
// status with the line that refuses the check in `refusal` ("hostsim: DLL: its element table is
// not that of TABLE: row 3 differs"). `module` names the module in it.
int ReconcileTables(const CheckSettings& settings, const ChildReport& probe, const std::string& module,
                    CheckTables& tables, std::string& refusal);
