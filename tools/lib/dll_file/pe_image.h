#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The headers of a PE image (a Windows DLL or program) that the tools read: the file header's
// machine and characteristics, the optional header's checksum, and the section table.
struct PeSection {
    std::string name;
    uint32_t virtualSize;
    uint32_t virtualAddress;
    uint32_t rawSize;
    uint32_t rawOffset;
};

struct PeImage {
    static constexpr uint16_t kMachineI386 = 0x014c;
    static constexpr uint16_t kMachineAmd64 = 0x8664;
    static constexpr uint16_t kMachineArm64 = 0xaa64;
    static constexpr uint16_t kCharacteristicDll = 0x2000;
    static constexpr uint16_t kCharacteristicRelocationsStripped = 0x0001;
    // The user address space of a 32-bit process: an image as large never maps.
    static constexpr uint64_t kLargestMappableImage = uint64_t{1} << 31;

    uint16_t machine = 0;
    uint16_t characteristics = 0;
    size_t checksumOffset = 0;
    uint32_t checksum = 0;
    uint32_t headersSize = 0;  // the file's headers, section table included: no section lies there
    uint32_t exportTable = 0;  // the export directory's address; 0 when there is none
    uint32_t exportTableSize = 0;
    uint32_t imageBase = 0;            // where the image prefers to be loaded
    uint32_t imageSize = 0;            // the address range it takes there
    uint32_t relocationTableSize = 0;  // 0: it has no base relocations, so it cannot be moved
    uint32_t importTable = 0;          // the import directory's address; 0 when there is none
    std::vector<PeSection> sections;
};

// False, with what the bytes are instead in `fault` ("it has no PE header"), when they are no
// PE image whose headers and sections lie inside them.
bool ParsePeImage(const std::vector<uint8_t>& bytes, PeImage& image, std::string& fault);

// Whether the image's export table names `name`: a name the loader finds, not bytes that only
// look like one.
bool ExportsName(const std::vector<uint8_t>& bytes, const PeImage& image, const char* name);

// Reads the file at `path`, at most 64 MiB, as a PE image; false, with what it is instead
// ("no such file", "is a folder", "is not a Windows DLL: it has no PE header"), when it is none;
// `unreadable`, when given, says whether the file could not be read at all.
bool ReadPeFile(const std::string& path, std::vector<uint8_t>& bytes, PeImage& image, std::string& problem,
                bool* unreadable = nullptr);

// What an image imports: each DLL by the name it gives, and its functions by name, or "#N" for
// one imported by ordinal N.
struct PeImport {
    std::string dll;
    std::vector<std::string> functions;
};
// False, with what is wrong in `fault`, when the import table does not lie whole in the file.
bool ReadImports(const std::vector<uint8_t>& bytes, const PeImage& image, std::vector<PeImport>& imports,
                 std::string& fault);

// Empty for a 32-bit x86 DLL that fits a 32-bit process; otherwise what the image is instead
// ("is a 64-bit DLL; ...").
std::string DllKindProblem(const PeImage& image);

// The image's checksum as the Windows loader checks it: the 16-bit one's-complement sum of the
// file with its checksum field taken as zero, plus the file's length.
uint32_t PeChecksum(const std::vector<uint8_t>& bytes, size_t checksumOffset);
