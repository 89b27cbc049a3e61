/*
 * Compares two readings of the host's state and writes a line for each difference. HeldChanges
 * goes through the later reading for new or changed values, then through the earlier one for
 * values that are gone. Values are matched by name, and an optional reading in between keeps a
 * change from being told twice.
 */
#include <algorithm>

#include "tools/hostsim/held_state.h"

namespace {

const HeldValue* Find(const std::vector<HeldValue>& values, const std::string& what) {
    for (const HeldValue& value : values) {
        if (value.what == what) return &value;
    }
    return nullptr;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

bool Holds(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& held : lines) {
        if (held == line) return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> HeldChanges(const std::vector<HeldValue>& before, const std::vector<HeldValue>& now,
                                     const char* when, bool loaded, const std::vector<HeldValue>& said) {
    std::vector<std::string> changes;
    for (const HeldValue& value : now) {
        // A loaded DLL may hold these, so they are compared only once it is unloaded.
        if (loaded && value.whileLoaded) continue;
        const HeldValue* was = Find(before, value.what);
        if (was != nullptr && was->value == value.value) continue;
        // What was held while the DLL was loaded is held to what it was before, not then.
        const HeldValue* told = value.whileLoaded ? nullptr : Find(said, value.what);
        if (value.folder) {
            // A folder's value is split into names and only added ones make a line; a folder
            // missing from `before` counts as having been empty.
            const std::vector<std::string> old = was != nullptr ? Lines(was->value) : std::vector<std::string>();
            const std::vector<std::string> toldOf = told != nullptr ? Lines(told->value) : std::vector<std::string>();
            for (const std::string& file : Lines(value.value)) {
                if (Holds(old, file) || Holds(toldOf, file)) continue;
                changes.push_back("  a file made in " + value.what + " " + when + ": " + file);
            }
            continue;
        }
        // A value told before is told again if it has changed since.
        if (told != nullptr && told->value == value.value) continue;
        changes.push_back("  " + value.what + ": " + value.value + " " + when + ", " +
                          (was != nullptr ? was->value : "none") + " before the DLL was loaded");
    }
    for (const HeldValue& value : before) {
        // Folders are left out here, so a missing one makes no line.
        if (value.folder || Find(now, value.what) != nullptr) continue;
        // Gone already at the earlier reading, and said then.
        if (!said.empty() && Find(said, value.what) == nullptr) continue;
        changes.push_back("  " + value.what + ": none " + when + ", " + value.value + " before the DLL was loaded");
    }
    return changes;
}
