#include "tools/lib/dll_file/flare_section.h"

#include <cmath>
#include <cstring>
#include <string>

#include "tools/lib/elements/element_table.h"

namespace {

// What is wrong with one row of a DLL's table, by the rules of the table file: empty when
// nothing is.
std::string RowProblem(const FlareElement& row) {
    if (row.textureIndex < 0 || row.textureIndex > kLastTextureIndex) {
        return "texture " + std::to_string(row.textureIndex) + " is not 0 to " + std::to_string(kLastTextureIndex);
    }
    if (!std::isfinite(row.axisPosition)) return "its axis position is not a finite number";
    if (!(std::isfinite(row.relativeSize) && row.relativeSize >= 0.0f)) {
        return "its relative size is not a finite number of 0 or more";
    }
    for (const float channel : {row.red, row.green, row.blue}) {
        if (!(channel >= 0.0f && channel <= kLargestChannel)) return "a colour channel is not 0 to 255";
    }
    return "";
}

// Where the section's rows would lie is wrong: over the headers or another section.
std::string PlaceProblem(const PeImage& image, const PeSection& flare) {
    if (flare.rawSize < kFlareSectionSize) {
        return "holds " + std::to_string(flare.rawSize) + " bytes in the file, not the " +
               std::to_string(kFlareSectionSize) + " of an element table";
    }
    if (flare.rawOffset == 0 || flare.rawOffset < image.headersSize) return "lies over the file's headers";
    for (const PeSection& other : image.sections) {
        if (&other == &flare || other.rawSize == 0) continue;
        const bool apart = uint64_t{other.rawOffset} + other.rawSize <= flare.rawOffset ||
                           uint64_t{flare.rawOffset} + kFlareSectionSize <= other.rawOffset;
        if (!apart) return "overlaps the section " + other.name;
    }
    return "";
}

}  // namespace

void LensFlareFile::ReadRows(FlareElement (&rows)[kFlareElementCount]) const {
    std::memcpy(rows, bytes.data() + tableOffset, kFlareSectionSize);
}

void LensFlareFile::WriteRows(const FlareElement (&rows)[kFlareElementCount]) {
    std::memcpy(bytes.data() + tableOffset, rows, kFlareSectionSize);
    if (image.checksum != 0) {
        image.checksum = PeChecksum(bytes, image.checksumOffset);
        std::memcpy(bytes.data() + image.checksumOffset, &image.checksum, sizeof image.checksum);
    }
}

bool ReadLensFlareFile(const std::string& path, LensFlareFile& file, std::string& problem, std::string& noTable,
                       bool* unreadable) {
    if (!ReadPeFile(path, file.bytes, file.image, problem, unreadable)) return false;
    problem = DllKindProblem(file.image);
    if (!problem.empty()) return false;
    if (!ExportsName(file.bytes, file.image, kFactoryName)) {
        problem = std::string("is not a lens flare DLL: it does not export the factory ") + kFactoryName;
        return false;
    }
    file.hasTable = false;
    file.tableProblem.clear();
    noTable = std::string("it has no ") + kFlareSectionName + " section";
    const PeSection* flare = nullptr;
    for (const PeSection& section : file.image.sections) {
        if (section.name == kFlareSectionName) flare = &section;
    }
    if (flare == nullptr) return true;
    if (flare->virtualSize != kFlareSectionSize) {
        noTable = std::string("its ") + kFlareSectionName + " section holds " + std::to_string(flare->virtualSize) +
                  " bytes, not the " + std::to_string(kFlareSectionSize) + " of an element table";
        return true;
    }
    const std::string place = PlaceProblem(file.image, *flare);
    if (!place.empty()) {
        file.tableProblem = std::string("its ") + kFlareSectionName + " section " + place;
        noTable = file.tableProblem;
        return true;
    }
    file.tableOffset = flare->rawOffset;
    FlareElement rows[kFlareElementCount];
    file.ReadRows(rows);
    for (int i = 0; i < kFlareElementCount; ++i) {
        const std::string row = RowProblem(rows[i]);
        if (row.empty()) continue;
        file.tableProblem =
            std::string("its ") + kFlareSectionName + " section's row " + std::to_string(i + 1) + ": " + row;
        noTable = file.tableProblem;
        return true;
    }
    file.hasTable = true;
    noTable.clear();
    return true;
}

std::string BakeProblem(const LensFlareFile& in, const std::vector<uint8_t>& out) {
    PeImage image;
    std::string fault;
    if (!ParsePeImage(out, image, fault)) return "the baked DLL would be no PE image: " + fault;
    if (out.size() != in.bytes.size() || image.sections.size() != in.image.sections.size()) {
        return "the baked DLL would not have the input's size and sections";
    }
    for (size_t i = 0; i < out.size(); ++i) {
        const bool inTable = i >= in.tableOffset && i - in.tableOffset < kFlareSectionSize;
        const bool inChecksum = in.image.checksum != 0 && i >= in.image.checksumOffset &&
                                i - in.image.checksumOffset < sizeof in.image.checksum;
        if (!inTable && !inChecksum && out[i] != in.bytes[i]) {
            return "the baked DLL would differ from the input outside its " + std::string(kFlareSectionName) +
                   " section, at byte " + std::to_string(i);
        }
    }
    return "";
}
