/*
 * Loads a DLL whole into memory, checks that it is a lens flare DLL and finds where its element
 * table lies. ReadRows and WriteRows then copy the table out of and into those bytes at
 * tableOffset, so they need a read that left hasTable true. Nothing here writes to disk; the
 * caller saves the bytes.
 */
#include "flare_section.h"

#include <algorithm>
#include <cstring>

namespace {

// The export table holds the factory's name as text.
bool Holds(const std::vector<uint8_t>& bytes, const char* text) {
    // The terminating null is searched for too, so a longer name that only begins with the text
    // does not match.
    const size_t length = std::strlen(text) + 1;
    return std::search(bytes.begin(), bytes.end(), text, text + length) != bytes.end();
}

}  // namespace

void LensFlareFile::ReadRows(FlareElement (&rows)[kFlareElementCount]) const {
    std::memcpy(rows, bytes.data() + tableOffset, kFlareSectionSize);
}

void LensFlareFile::WriteRows(const FlareElement (&rows)[kFlareElementCount]) {
    std::memcpy(bytes.data() + tableOffset, rows, kFlareSectionSize);
    // Zero means the file carries no checksum, and it stays so. Otherwise the sum is taken after
    // the rows are in place, since it covers them.
    if (image.checksum != 0) {
        image.checksum = PeChecksum(bytes, image.checksumOffset);
        std::memcpy(bytes.data() + image.checksumOffset, &image.checksum, sizeof image.checksum);
    }
}

// False means the file cannot be used, and problem says why. True with hasTable false means a lens
// flare DLL without a usable table, and noTable says why.
bool ReadLensFlareFile(const std::string& path, LensFlareFile& file, std::string& problem, std::string& noTable,
                       bool* unreadable) {
    if (!ReadPeFile(path, file.bytes, file.image, problem, unreadable)) return false;
    problem = DllKindProblem(file.image);
    if (!problem.empty()) return false;
    if (!Holds(file.bytes, kFactoryName)) {
        problem = std::string("is not a lens flare DLL: it does not export the factory ") + kFactoryName;
        return false;
    }
    file.hasTable = false;
    noTable = std::string("it has no ") + kFlareSectionName + " section";
    for (const PeSection& section : file.image.sections) {
        if (section.name != kFlareSectionName) continue;
        if (section.virtualSize != kFlareSectionSize || section.rawSize < kFlareSectionSize) {
            noTable = std::string("its ") + kFlareSectionName + " section holds " +
                      std::to_string(section.virtualSize) + " bytes, not the " + std::to_string(kFlareSectionSize) +
                      " of an element table";
            return true;
        }
        file.hasTable = true;
        file.tableOffset = section.rawOffset;
        noTable.clear();
    }
    return true;
}
