/*
 * Builds a small 32-bit DLL in memory, whose one section holds an export directory with its
 * tables, and asks ExportsName whether a name can be found there. ExportingImage makes the good
 * file; the tests use it as it is or overwrite one field or name first. They ask through Exports,
 * which parses the headers before it looks for the name.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tools/lib/dll_file/pe_image.h"

namespace {

// A 32-bit DLL's headers and one section of exports, at these file offsets and addresses.
constexpr size_t kPeHeader = 0x40;
// The 4-byte signature and the 20-byte file header come first, which puts this at 0x58.
constexpr size_t kOptionalHeader = kPeHeader + 24;
// A PE32 optional header with 16 data directories takes 96 + 16 * 8 = 224 bytes. The table starts
// at 0x138, and its one 40-byte entry ends at 0x160, below kSectionOffset.
constexpr size_t kSectionTable = kOptionalHeader + 224;
// Address and file offset differ by 0xe00, so a reader that confuses the two reads the wrong
// bytes.
constexpr uint32_t kSectionAddress = 0x1000;
constexpr uint32_t kSectionOffset = 0x200;
constexpr uint32_t kSectionSize = 0x200;
// The section ends at 0x1200, so addresses from there to 0x2000 lie in the image but have no bytes
// in the file.
constexpr uint32_t kImageSize = 0x2000;
// The export directory and its tables, as addresses.
constexpr uint32_t kDirectory = kSectionAddress;
constexpr uint32_t kFunctions = kSectionAddress + 0x40;
constexpr uint32_t kNames = kSectionAddress + 0x50;
constexpr uint32_t kOrdinals = kSectionAddress + 0x60;
constexpr uint32_t kFirstName = kSectionAddress + 0x80;
constexpr uint32_t kSecondName = kSectionAddress + 0x90;
// The first address after the directory's 0x100 bytes. An address inside that range would mark a
// forwarder to another DLL instead of a function.
constexpr uint32_t kFunction = kSectionAddress + 0x100;
constexpr uint32_t kFar = 0x7fff0000;
const char kFactory[] = "?CreateEntity@@YAPAVEntity@@PAD@Z";

struct Image {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kSectionOffset + kSectionSize);

    // Callers name Field explicitly, since it sets how many bytes are written, and keep the offset
    // and the field within the 0x400 bytes. memcpy serves offsets that are not aligned for Field.
    template <typename Field>
    void Put(size_t offset, Field value) {
        std::memcpy(bytes.data() + offset, &value, sizeof value);
    }
    // The file offset of address `rva` in the one section.
    static size_t At(uint32_t rva) { return kSectionOffset + (rva - kSectionAddress); }
};

// Two names, "Alpha" and the factory's, both for the one function.
Image ExportingImage() {
    Image image;
    image.Put<uint16_t>(0, 0x5a4d);
    image.Put<uint32_t>(0x3c, kPeHeader);
    image.Put<uint32_t>(kPeHeader, 0x00004550);
    image.Put<uint16_t>(kPeHeader + 4, PeImage::kMachineI386);
    image.Put<uint16_t>(kPeHeader + 6, 1);
    image.Put<uint16_t>(kPeHeader + 20, 224);
    image.Put<uint16_t>(kPeHeader + 22, PeImage::kCharacteristicDll);
    image.Put<uint16_t>(kOptionalHeader, 0x10b);
    image.Put<uint32_t>(kOptionalHeader + 56, kImageSize);
    image.Put<uint32_t>(kOptionalHeader + 60, kSectionOffset);
    // Sixteen data directories follow, the first of them the exports: address at 96, size at 100.
    image.Put<uint32_t>(kOptionalHeader + 92, 16);
    image.Put<uint32_t>(kOptionalHeader + 96, kDirectory);
    image.Put<uint32_t>(kOptionalHeader + 100, 0x100);
    std::memcpy(image.bytes.data() + kSectionTable, ".edata", 6);
    image.Put<uint32_t>(kSectionTable + 8, kSectionSize);
    image.Put<uint32_t>(kSectionTable + 12, kSectionAddress);
    image.Put<uint32_t>(kSectionTable + 16, kSectionSize);
    image.Put<uint32_t>(kSectionTable + 20, kSectionOffset);
    // One function and two names. The ordinal table is left at the zeros of the new vector, so
    // both names lead to function 0.
    image.Put<uint32_t>(Image::At(kDirectory) + 20, 1);
    image.Put<uint32_t>(Image::At(kDirectory) + 24, 2);
    image.Put<uint32_t>(Image::At(kDirectory) + 28, kFunctions);
    image.Put<uint32_t>(Image::At(kDirectory) + 32, kNames);
    image.Put<uint32_t>(Image::At(kDirectory) + 36, kOrdinals);
    image.Put<uint32_t>(Image::At(kFunctions), kFunction);
    image.Put<uint32_t>(Image::At(kNames), kFirstName);
    image.Put<uint32_t>(Image::At(kNames) + 4, kSecondName);
    std::memcpy(image.bytes.data() + Image::At(kFirstName), "Alpha", 6);
    std::memcpy(image.bytes.data() + Image::At(kSecondName), kFactory, sizeof kFactory);
    return image;
}

// Headers that do not parse are a test failure as well as a false answer; otherwise the tests that
// expect false would pass on a broken image.
bool Exports(const Image& image, const char* name) {
    PeImage headers;
    std::string fault;
    if (!ParsePeImage(image.bytes, headers, fault)) {
        ADD_FAILURE() << fault;
        return false;
    }
    return ExportsName(image.bytes, headers, name);
}

TEST(PeExports, FindsANameWhoseFunctionTheLoaderReaches) {
    const Image image = ExportingImage();
    EXPECT_TRUE(Exports(image, kFactory));
    EXPECT_TRUE(Exports(image, "Alpha"));
    EXPECT_FALSE(Exports(image, "Alph"));
    EXPECT_FALSE(Exports(image, "?CreateEntity@@"));
}

// A longer name that begins with the factory's is another name: the loader compares to the
// terminating NUL.
TEST(PeExports, ALongerNameIsAnotherName) {
    Image image = ExportingImage();
    const char longer[] = "?CreateEntity@@YAPAVEntity@@PAD@Z2";
    std::memcpy(image.bytes.data() + Image::At(kSecondName), longer, sizeof longer);
    EXPECT_FALSE(Exports(image, kFactory));
    EXPECT_TRUE(Exports(image, longer));
}

// Every place the loader reads on its way from the directory to the factory's address, put
// outside the image or made wrong: the name is not one the loader finds, and no load is tried.
TEST(PeExports, RefusesTablesThatLeadOutsideTheImage) {
    // Two rows are subtle: the directory just past the section, 0x1200, is inside the image but
    // not in the file, and a bad address for "Alpha" refuses the factory's name too, though its
    // own entry is intact.
    const struct {
        const char* what;
        size_t offset;
        uint32_t value;
    } kCases[] = {
        {"the directory far away", kOptionalHeader + 96, kFar},
        {"the directory just past the section", kOptionalHeader + 96, kSectionAddress + kSectionSize},
        {"the name table far away", Image::At(kDirectory) + 32, kFar},
        {"more names than the section holds", Image::At(kDirectory) + 24, 0x7fffffff},
        {"another name far away", Image::At(kNames), kFar},
        {"the ordinal table far away", Image::At(kDirectory) + 36, kFar},
        {"the ordinal past the function count", Image::At(kDirectory) + 20, 0},
        {"the function table far away", Image::At(kDirectory) + 28, kFar},
        {"the function at address 0", Image::At(kFunctions), 0},
        {"the function past the image", Image::At(kFunctions), kImageSize},
    };
    for (const auto& c : kCases) {
        // A new image for each case, so that each refusal comes from one changed field.
        Image image = ExportingImage();
        image.Put<uint32_t>(c.offset, c.value);
        EXPECT_FALSE(Exports(image, kFactory)) << c.what;
    }
    Image ordinal = ExportingImage();
    // Entry 1 of the ordinal table is the factory's, 2 bytes in. With one function only ordinal 0
    // is valid. The entry is 16 bits wide, so it does not fit the 32-bit cases above.
    ordinal.Put<uint16_t>(Image::At(kOrdinals) + 2, 1);
    EXPECT_FALSE(Exports(ordinal, kFactory)) << "the factory's ordinal past the function table";
}

}  // namespace
