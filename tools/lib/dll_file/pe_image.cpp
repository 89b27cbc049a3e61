#include "tools/lib/dll_file/pe_image.h"

#include <cstring>

#include "tools/lib/files/input_file.h"

namespace {

constexpr uint16_t kDosMagic = 0x5a4d;         // "MZ"
constexpr uint32_t kPeSignature = 0x00004550;  // "PE\0\0"
constexpr size_t kPeOffsetField = 0x3c;        // e_lfanew
constexpr size_t kFileHeaderSize = 20;
constexpr size_t kSectionHeaderSize = 40;
constexpr size_t kChecksumInOptionalHeader = 64;
// The fields of a 32-bit image's optional header that say where things are.
constexpr uint16_t kOptionalHeaderMagic32 = 0x10b;
constexpr size_t kHeadersSizeInOptionalHeader = 60;
constexpr size_t kDirectoryCountInOptionalHeader = 92;
constexpr size_t kExportDirectoryInOptionalHeader = 96;
constexpr size_t kImageBaseInOptionalHeader = 28;
constexpr size_t kImageSizeInOptionalHeader = 56;
// The second data directory: the imports, an array of 20-byte descriptors ended by a zero one.
constexpr size_t kImportDirectoryInOptionalHeader = 104;
constexpr uint32_t kImportDirectoryIndex = 1;
constexpr size_t kImportDescriptorSize = 20;
constexpr size_t kImportNameInDescriptor = 12;
constexpr size_t kImportThunksInDescriptor = 16;
constexpr size_t kImportLookupInDescriptor = 0;
constexpr uint32_t kImportByOrdinal = 0x80000000u;
// What one image may import at most, as a guard against a table that loops.
constexpr size_t kMostImportedModules = 1024;
constexpr size_t kMostImportedFunctions = 65536;
constexpr size_t kLongestImportName = 512;
// The sixth data directory: the base relocations.
constexpr size_t kRelocationDirectoryInOptionalHeader = 136;
constexpr uint32_t kRelocationDirectoryIndex = 5;
// The export directory's fields: the function count, the function, name and ordinal tables'
// addresses and the name count. A name's ordinal, at its index in the ordinal table, is the
// index of its address in the function table.
constexpr size_t kExportFunctionCount = 20;
constexpr size_t kExportNameCount = 24;
constexpr size_t kExportFunctionTable = 28;
constexpr size_t kExportNameTable = 32;
constexpr size_t kExportOrdinalTable = 36;
constexpr size_t kSectionNameSize = 8;
// The largest file read as an image.
constexpr size_t kLargestFile = 64u << 20;

template <typename Field>
bool ReadAt(const std::vector<uint8_t>& bytes, size_t offset, Field& field) {
    if (offset > bytes.size() || bytes.size() - offset < sizeof field) return false;
    std::memcpy(&field, bytes.data() + offset, sizeof field);
    return true;
}

}  // namespace

bool ParsePeImage(const std::vector<uint8_t>& bytes, PeImage& image, std::string& fault) {
    uint16_t dosMagic = 0;
    uint32_t peOffset = 0, signature = 0;
    if (!ReadAt(bytes, 0, dosMagic) || dosMagic != kDosMagic || !ReadAt(bytes, kPeOffsetField, peOffset) ||
        !ReadAt(bytes, peOffset, signature) || signature != kPeSignature) {
        fault = "it has no PE header";
        return false;
    }
    const size_t fileHeader = size_t{peOffset} + 4;
    uint16_t sectionCount = 0, optionalSize = 0;
    if (!ReadAt(bytes, fileHeader, image.machine) || !ReadAt(bytes, fileHeader + 2, sectionCount) ||
        !ReadAt(bytes, fileHeader + 16, optionalSize) || !ReadAt(bytes, fileHeader + 18, image.characteristics)) {
        fault = "its PE header is cut short";
        return false;
    }
    const size_t optionalHeader = fileHeader + kFileHeaderSize;
    image.checksumOffset = optionalHeader + kChecksumInOptionalHeader;
    if (optionalSize < kChecksumInOptionalHeader + 4 || !ReadAt(bytes, image.checksumOffset, image.checksum)) {
        fault = "its optional header is cut short";
        return false;
    }
    uint16_t magic = 0;
    uint32_t directories = 0;
    image.headersSize = 0;
    image.exportTable = image.exportTableSize = 0;
    image.imageBase = image.imageSize = image.relocationTableSize = 0;
    image.importTable = 0;
    if (ReadAt(bytes, optionalHeader, magic) && magic == kOptionalHeaderMagic32 &&
        optionalSize >= kExportDirectoryInOptionalHeader + 8) {
        ReadAt(bytes, optionalHeader + kHeadersSizeInOptionalHeader, image.headersSize);
        ReadAt(bytes, optionalHeader + kImageBaseInOptionalHeader, image.imageBase);
        ReadAt(bytes, optionalHeader + kImageSizeInOptionalHeader, image.imageSize);
        if (ReadAt(bytes, optionalHeader + kDirectoryCountInOptionalHeader, directories) && directories > 0) {
            ReadAt(bytes, optionalHeader + kExportDirectoryInOptionalHeader, image.exportTable);
            ReadAt(bytes, optionalHeader + kExportDirectoryInOptionalHeader + 4, image.exportTableSize);
        }
        if (directories > kImportDirectoryIndex && optionalSize >= kImportDirectoryInOptionalHeader + 8) {
            ReadAt(bytes, optionalHeader + kImportDirectoryInOptionalHeader, image.importTable);
        }
        if (directories > kRelocationDirectoryIndex && optionalSize >= kRelocationDirectoryInOptionalHeader + 8 &&
            (image.characteristics & PeImage::kCharacteristicRelocationsStripped) == 0) {
            ReadAt(bytes, optionalHeader + kRelocationDirectoryInOptionalHeader + 4, image.relocationTableSize);
        }
    }
    image.sections.clear();
    for (size_t i = 0; i < sectionCount; ++i) {
        const size_t header = optionalHeader + optionalSize + i * kSectionHeaderSize;
        char name[kSectionNameSize + 1] = {};
        PeSection section;
        if (header > bytes.size() || bytes.size() - header < kSectionHeaderSize) {
            fault = "its section table is cut short";
            return false;
        }
        std::memcpy(name, bytes.data() + header, kSectionNameSize);
        ReadAt(bytes, header + 8, section.virtualSize);
        ReadAt(bytes, header + 12, section.virtualAddress);
        ReadAt(bytes, header + 16, section.rawSize);
        ReadAt(bytes, header + 20, section.rawOffset);
        section.name = name;
        if (section.rawOffset > bytes.size() || bytes.size() - section.rawOffset < section.rawSize) {
            fault = "its section " + section.name + " lies beyond the end of the file";
            return false;
        }
        image.sections.push_back(section);
    }
    return true;
}

namespace {

// Where the byte at address `rva` lies in the file; false when no section holds it there.
bool FileOffsetOf(const PeImage& image, uint32_t rva, size_t& offset) {
    for (const PeSection& section : image.sections) {
        if (rva >= section.virtualAddress && rva - section.virtualAddress < section.rawSize) {
            offset = size_t{section.rawOffset} + (rva - section.virtualAddress);
            return true;
        }
    }
    return false;
}

// Where the `size` bytes at address `rva` lie in the file; false unless one section holds them
// all there.
bool TableOffsetOf(const PeImage& image, uint32_t rva, uint64_t size, size_t& offset) {
    for (const PeSection& section : image.sections) {
        if (rva >= section.virtualAddress && size <= section.rawSize &&
            rva - section.virtualAddress <= section.rawSize - size) {
            offset = size_t{section.rawOffset} + (rva - section.virtualAddress);
            return true;
        }
    }
    return false;
}

}  // namespace

bool ExportsName(const std::vector<uint8_t>& bytes, const PeImage& image, const char* name) {
    size_t directory = 0, names = 0;
    uint32_t count = 0, namesAddress = 0, functionCount = 0, functionsAddress = 0, ordinalsAddress = 0;
    if (image.exportTable == 0 || !FileOffsetOf(image, image.exportTable, directory) ||
        !ReadAt(bytes, directory + kExportFunctionCount, functionCount) ||
        !ReadAt(bytes, directory + kExportNameCount, count) ||
        !ReadAt(bytes, directory + kExportFunctionTable, functionsAddress) ||
        !ReadAt(bytes, directory + kExportNameTable, namesAddress) ||
        !ReadAt(bytes, directory + kExportOrdinalTable, ordinalsAddress) ||
        !TableOffsetOf(image, namesAddress, uint64_t{count} * 4, names)) {
        return false;
    }
    // The loader searches the names in halves, so that any of them may be read: every one must
    // lie in the file, or it reads past the image.
    const size_t length = std::strlen(name) + 1;
    size_t found = count;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t address = 0;
        size_t at = 0;
        ReadAt(bytes, names + size_t{i} * 4, address);
        if (!FileOffsetOf(image, address, at)) return false;
        if (found == count && bytes.size() - at >= length && std::memcmp(bytes.data() + at, name, length) == 0) {
            found = i;
        }
    }
    size_t ordinalAt = 0, functionAt = 0;
    uint16_t ordinal = 0;
    uint32_t function = 0;
    return found < count && TableOffsetOf(image, ordinalsAddress + static_cast<uint32_t>(found) * 2, 2, ordinalAt) &&
           ReadAt(bytes, ordinalAt, ordinal) && ordinal < functionCount &&
           TableOffsetOf(image, functionsAddress + uint32_t{ordinal} * 4, 4, functionAt) &&
           ReadAt(bytes, functionAt, function) && function != 0 && function < image.imageSize;
}

namespace {

// The NUL-ended name at address `rva`; false when it does not lie whole in the file.
bool NameAt(const std::vector<uint8_t>& bytes, const PeImage& image, uint32_t rva, std::string& name) {
    size_t at = 0;
    if (!FileOffsetOf(image, rva, at)) return false;
    name.clear();
    for (; at < bytes.size() && name.size() < kLongestImportName; ++at) {
        if (bytes[at] == 0) return true;
        name += static_cast<char>(bytes[at]);
    }
    return false;
}

}  // namespace

bool ReadImports(const std::vector<uint8_t>& bytes, const PeImage& image, std::vector<PeImport>& imports,
                 std::string& fault) {
    imports.clear();
    size_t descriptor = 0;
    if (image.importTable == 0) return true;
    if (!FileOffsetOf(image, image.importTable, descriptor)) {
        fault = "its import table lies outside its sections";
        return false;
    }
    for (size_t m = 0; m < kMostImportedModules; ++m, descriptor += kImportDescriptorSize) {
        uint32_t nameAddress = 0, lookup = 0, thunks = 0;
        if (!ReadAt(bytes, descriptor + kImportNameInDescriptor, nameAddress) ||
            !ReadAt(bytes, descriptor + kImportLookupInDescriptor, lookup) ||
            !ReadAt(bytes, descriptor + kImportThunksInDescriptor, thunks)) {
            fault = "its import table is cut short";
            return false;
        }
        if (nameAddress == 0) return true;
        PeImport module;
        size_t entries = 0;
        if (!NameAt(bytes, image, nameAddress, module.dll) ||
            !FileOffsetOf(image, lookup != 0 ? lookup : thunks, entries)) {
            fault = "its import table names a DLL or functions outside its sections";
            return false;
        }
        for (size_t f = 0;; ++f, entries += 4) {
            uint32_t entry = 0;
            if (f == kMostImportedFunctions || !ReadAt(bytes, entries, entry)) {
                fault = "its imports from " + module.dll + " run beyond their table";
                return false;
            }
            if (entry == 0) break;
            std::string function;
            if ((entry & kImportByOrdinal) != 0) {
                function = "#" + std::to_string(entry & 0xffffu);
            } else if (!NameAt(bytes, image, entry + 2, function)) {
                fault = "its imports from " + module.dll + " name a function outside its sections";
                return false;
            }
            module.functions.push_back(function);
        }
        imports.push_back(module);
    }
    fault = "its import table names over " + std::to_string(kMostImportedModules) + " DLLs";
    return false;
}

uint32_t PeChecksum(const std::vector<uint8_t>& bytes, size_t checksumOffset) {
    uint64_t sum = 0;
    for (size_t i = 0; i < bytes.size(); i += 2) {
        if (i >= checksumOffset && i < checksumOffset + 4) continue;
        const uint32_t word = bytes[i] | (i + 1 < bytes.size() ? uint32_t{bytes[i + 1]} << 8 : 0u);
        sum += word;
        sum = (sum & 0xffff) + (sum >> 16);
    }
    sum = (sum & 0xffff) + (sum >> 16);
    return static_cast<uint32_t>(sum + bytes.size());
}

std::string DllKindProblem(const PeImage& image) {
    if (image.machine == PeImage::kMachineAmd64 || image.machine == PeImage::kMachineArm64) {
        return "is a 64-bit DLL; the host and these programs are 32-bit and load only 32-bit DLLs";
    }
    if (image.machine != PeImage::kMachineI386) return "is not a 32-bit x86 Windows DLL";
    if ((image.characteristics & PeImage::kCharacteristicDll) == 0) return "is a Windows program, not a DLL";
    // Windows would try to map it, and fail, and Wine's loader does not always come back.
    if (image.imageSize >= PeImage::kLargestMappableImage) {
        return "asks for " + std::to_string(image.imageSize >> 20) +
               " MiB of memory to be mapped in (its headers' SizeOfImage), more than the " +
               std::to_string(PeImage::kLargestMappableImage >> 30) +
               " GiB a 32-bit process has: Windows cannot map it";
    }
    return "";
}

bool ReadPeFile(const std::string& path, std::vector<uint8_t>& bytes, PeImage& image, std::string& problem,
                bool* unreadable) {
    std::string text;
    const bool read = ReadWholeFile(path, text, kLargestFile, problem);
    if (unreadable != nullptr) *unreadable = !read;
    if (!read) return false;
    bytes.assign(text.begin(), text.end());
    if (bytes.size() > kLargestFile) {
        problem = "is over 64 MiB, too large for a DLL of the host's";
        return false;
    }
    std::string fault;
    if (!ParsePeImage(bytes, image, fault)) {
        problem = "is not a Windows DLL: " + fault;
        return false;
    }
    return true;
}
