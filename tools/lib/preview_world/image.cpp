/*
 * Shrinks and pastes RGB pictures and turns them into PNG data and back with stb. Encoding and
 * decoding work on memory only, and the file access is left to WriteWholeFile and ReadWholeFile. A
 * failure travels up as text in `problem`, which SavePng prints and the shorter overloads drop.
 */
#include "tools/lib/preview_world/image.h"

#include <cstdio>

#include "tools/lib/files/atomic_file.h"
#include "tools/lib/files/file_names.h"
#include "tools/lib/files/input_file.h"
#include "tools/lib/files/standard_text.h"

// Files go through the programs' own calls, which take any name.
#define STBI_WRITE_NO_STDIO
#define STBI_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

// An odd last column or row is left out: 5 by 3 pixels become 2 by 1.
Image HalfSize(const Image& image) {
    Image half(image.width / 2, image.height / 2);
    for (int y = 0; y < half.height; ++y) {
        for (int x = 0; x < half.width; ++x) {
            for (int c = 0; c < 3; ++c) {
                const int sum = image.At(2 * x, 2 * y)[c] + image.At(2 * x + 1, 2 * y)[c] +
                                image.At(2 * x, 2 * y + 1)[c] + image.At(2 * x + 1, 2 * y + 1)[c];
                // Adding 2 rounds to the nearest level: a sum of 6 gives 2, not 1. The largest
                // sum, 1020, gives 255 and still fits a byte.
                half.At(x, y)[c] = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    return half;
}

// Cuts the tile off at the sheet's right and bottom edges only, so x0 and y0 must not be negative.
void Paste(const Image& tile, Image& sheet, int x0, int y0) {
    for (int y = 0; y < tile.height && y0 + y < sheet.height; ++y) {
        for (int x = 0; x < tile.width && x0 + x < sheet.width; ++x) {
            const uint8_t* from = tile.At(x, y);
            uint8_t* to = sheet.At(x0 + x, y0 + y);
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
}

namespace {

constexpr size_t kLargestPicture = size_t{64} << 20;

// Called back by the encoder with `context` being the vector to fill; appending works whether the
// data comes in one piece or several.
void Append(void* context, void* data, int size) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    static_cast<std::vector<uint8_t>*>(context)->insert(static_cast<std::vector<uint8_t>*>(context)->end(), bytes,
                                                        bytes + size);
}

}  // namespace

bool WritePng(const Image& image, const std::string& path, std::string& problem) {
    std::vector<uint8_t> png;
    // The last argument is the bytes from one row to the next; rows lie packed, so it is three
    // times the width.
    if (stbi_write_png_to_func(Append, &png, image.width, image.height, 3, image.rgb.data(), image.width * 3) == 0) {
        problem = "cannot encode the picture";
        return false;
    }
    return WriteWholeFile(path, png.data(), png.size(), problem);
}

bool WritePng(const Image& image, const std::string& path) {
    std::string problem;
    return WritePng(image, path, problem);
}

bool ReadPng(const std::string& path, Image& image, std::string& problem) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes, kLargestPicture, problem)) return false;
    // Refuses data that came back over the limit, which also keeps the size within the int the
    // decoder takes.
    if (bytes.size() > kLargestPicture) {
        problem = "over 64 MiB, too large for a picture";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // The closing 3 asks for RGB whatever the file holds; `channels` receives the file's own
    // count.
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                  static_cast<int>(bytes.size()), &w, &h, &channels, 3);
    if (pixels == nullptr) {
        problem = std::string("not a picture that can be read (") + stbi_failure_reason() + ")";
        return false;
    }
    // Assigned only after decoding has succeeded, so a failed read leaves the caller's picture as
    // it was.
    image = Image(w, h);
    image.rgb.assign(pixels, pixels + static_cast<size_t>(w) * h * 3);
    // The decoder's buffer belongs to this function and may go only after the copy above.
    stbi_image_free(pixels);
    return true;
}

bool ReadPng(const std::string& path, Image& image) {
    std::string problem;
    return ReadPng(path, image, problem);
}

bool SavePng(const Image& image, const std::string& path, const char* program) {
    std::string problem;
    if (!WritePng(image, path, problem)) {
        PrintText(stderr, "%s: cannot write %s: %s\n", program, ShownName(path).c_str(), problem.c_str());
        return false;
    }
    PrintText(stdout, "  %s\n", ShownName(path).c_str());
    return true;
}
