#pragma once

#include <string>

#include "tools/lib/preview_world/image.h"

// How far two pictures of the same frame lie apart.
struct Agreement {
    bool sameSize = false;
    double meanDifference = 0;  // mean absolute channel difference, 0 to 255
    double farShare = 0;        // share of pixels with a channel more than kFarDifference apart

    bool Agrees() const;
    std::string Describe() const;
};

Agreement ComparePictures(const Image& a, const Image& b);

// a | b | their difference amplified, side by side.
// A row of labels over comparison strips `width` wide: software | Direct3D 9 | difference x 8.
Image ComparisonLabels(int width);
Image ComparisonStrip(const Image& a, const Image& b);
