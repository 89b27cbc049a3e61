#pragma once

#include <vector>

#include "tools/lib/preview_world/image.h"

// The frame at half size, halved again until it is at most `widest` pixels wide.
Image Thumbnail(const Image& frame, int widest);

// A grid of tiles, `columns` wide, each numbered in its corner.
Image ContactSheet(const std::vector<Image>& tiles, const std::vector<int>& numbers, int columns);

// A path's frames on a contact sheet, taken as they are drawn: at most 30 of them, evenly
// spaced, six a row, each at most 320 pixels wide. Only those tiles are kept.
class PathContactSheet {
public:
    explicit PathContactSheet(int frames);
    void Add(int index, const Image& frame);
    Image Sheet() const;

private:
    int step_;
    std::vector<Image> tiles_;
    std::vector<int> numbers_;
};
