#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An 8-bit RGB picture, rows top to bottom.
struct Image {
    Image() = default;
    Image(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3, 0) {}

    uint8_t* At(int x, int y) { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
    const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }

    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// Half the size, each pixel the mean of four.
Image HalfSize(const Image& image);
// Copies `tile` into `sheet` with its top-left corner at (x, y).
void Paste(const Image& tile, Image& sheet, int x, int y);

// Writes the picture as a PNG file; false, with why in `problem`, when it could not be written
// whole, and then no partial file is left.
bool WritePng(const Image& image, const std::string& path, std::string& problem);
bool WritePng(const Image& image, const std::string& path);
// WritePng that says what it did: "  PATH" on standard output, or "PROGRAM: cannot write PATH:
// why" on standard error.
bool SavePng(const Image& image, const std::string& path, const char* program);
// False, with why in `problem`, when the file is no PNG picture that can be read.
bool ReadPng(const std::string& path, Image& image, std::string& problem);
bool ReadPng(const std::string& path, Image& image);
