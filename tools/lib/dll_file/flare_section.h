#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dll_contract.h"
#include "flare/flare_element.h"
#include "tools/lib/dll_file/pe_image.h"

// The DLL's file name, and the one a tool loads when it is given none: the DLL beside the tool.
constexpr char kModuleFileName[] = LENSFLARE_MODULE_FILE_NAME;

// The factory's exported name: `Entity* CreateEntity(char*)` in the Microsoft C++ ABI.
constexpr char kFactoryName[] = LENSFLARE_FACTORY_NAME;

// The section of a lens flare DLL that holds its element table: the 17 rows of FlareElement,
// nothing else, in a read-only section of this name.
constexpr char kFlareSectionName[] = LENSFLARE_ELEMENT_TABLE_SECTION;
constexpr size_t kFlareSectionSize = sizeof(FlareElement) * kFlareElementCount;
static_assert(kFlareSectionSize == 476, "the section holds 17 rows of 28 bytes");

// A lens flare DLL's file as the tools read it, whole, from its headers to its table.
struct LensFlareFile {
    std::vector<uint8_t> bytes;
    PeImage image;
    bool hasTable = false;
    size_t tableOffset = 0;  // where the section's rows begin in the file, when it has them
    // Why a section of the table's name and size is not one to read: where it lies, or a row
    // the module cannot draw ("its .flare section's row 3: texture 4 is not 0 to 3").
    std::string tableProblem;

    // The rows of its section; only when hasTable.
    void ReadRows(FlareElement (&rows)[kFlareElementCount]) const;
    // Puts `rows` in its section and makes its checksum right again, when it has one.
    void WriteRows(const FlareElement (&rows)[kFlareElementCount]);
};

// False, with what the file is instead ("no such file", "is a 64-bit DLL", "is not a lens
// flare DLL: it does not export the factory ..."), when `path` is no 32-bit DLL exporting the
// lens flare's factory. A DLL without the section, or with one of another size, is read, with
// hasTable false and why in `noTable`; a section whose place or rows are wrong, also with
// tableProblem saying so. The rows are read only from a sound section, and only valid rows
// give hasTable.
bool ReadLensFlareFile(const std::string& path, LensFlareFile& file, std::string& problem, std::string& noTable,
                       bool* unreadable = nullptr);

// Why `out`, `in` with its rows replaced, is not a sound DLL to write: no PE image, or bytes that
// differ from `in`'s outside the rows and the checksum. Empty when it is sound.
std::string BakeProblem(const LensFlareFile& in, const std::vector<uint8_t>& out);
