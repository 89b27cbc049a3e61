/*
 * Reads an element table into a look; on failure it prints each fault to stderr after the
 * program's name and leaves the look's elements alone.
 */
#include "flare_look.h"

#include <cstdio>
#include <vector>

bool ReadElementsOption(const std::string& path, FlareLook& look, const char* program) {
    ElementTable table;
    std::vector<std::string> faults;
    if (!ReadElementTable(path, table, faults)) {
        for (const std::string& fault : faults) std::fprintf(stderr, "%s: %s\n", program, fault.c_str());
        return false;
    }
    look.elements = table;
    return true;
}
