/*
 * Turns a window dump into an Image. ReadXwd loads the whole file, decodes the header's words,
 * checks them against the limits and the file's length, then takes each colour from its pixel by
 * mask and shift. The caller's image is replaced after the checks, so a refused file leaves it as
 * it was.
 */
#include "tests/d3d9/xwd_image.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// The header's fields, each a 32-bit big-endian word, by position.
enum HeaderField {
    kHeaderSize = 0,
    kFileVersion = 1,
    kWidth = 4,
    kHeight = 5,
    kByteOrder = 7,
    kBitsPerPixel = 11,
    kBytesPerLine = 12,
    kRedMask = 14,
    kGreenMask = 15,
    kBlueMask = 16,
    kColourCount = 19,
    kFieldCount = 25,
};
constexpr uint32_t kVersion = 7;
constexpr size_t kColourEntrySize = 12;

uint32_t BigEndian(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Counts the zero bits below the mask's lowest set bit: 0x00ff0000 gives 16. The test for zero
// ends the loop for an empty mask, which gives 0.
int Shift(uint32_t mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1u) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

}  // namespace

bool ReadXwd(const std::string& path, Image& image) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < kFieldCount * 4) {
        return false;
    }
    uint32_t header[kFieldCount];
    for (int i = 0; i < kFieldCount; ++i) {
        header[i] = BigEndian(&bytes[static_cast<size_t>(i) * 4]);
    }
    const uint32_t width = header[kWidth], height = header[kHeight], line = header[kBytesPerLine];
    // The pixels follow the header and the colour entries: a 100-byte header with 256 entries puts
    // them at 100 + 3072 = 3172.
    const size_t start = header[kHeaderSize] + size_t{header[kColourCount]} * kColourEntrySize;
    if (header[kFileVersion] != kVersion || header[kBitsPerPixel] != 32 || width == 0 || width > 8192 || height == 0 ||
        height > 8192 || line < width * 4 || start + size_t{line} * height > bytes.size()) {
        return false;
    }
    const uint32_t masks[3] = {header[kRedMask], header[kGreenMask], header[kBlueMask]};
    image = Image(static_cast<int>(width), static_cast<int>(height));
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = &bytes[start + size_t{y} * line + size_t{x} * 4];
            // The byte order field governs the pixels alone; 0 means the lowest byte comes first.
            const uint32_t pixel = header[kByteOrder] == 0
                                       ? uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0]
                                       : BigEndian(p);
            for (int c = 0; c < 3; ++c) {
                image.At(static_cast<int>(x), static_cast<int>(y))[c] =
                    static_cast<uint8_t>((pixel & masks[c]) >> Shift(masks[c]));
            }
        }
    }
    return true;
}
