#include "tools/lib/pictures/picture_agreement.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "tools/lib/preview_world/preview_scene.h"
#include "tools/lib/preview_world/software_renderer.h"

namespace {

// Measured between the software renderer and Direct3D 9 (Wine on Mesa's llvmpipe) for the
// four stills: 96.5% of pixels equal, nearly all others 1 or 2 levels apart (8-bit textures,
// fixed-point colour interpolation and blending; Direct3D samples texels by its own half-pixel
// convention, the software renderer in float), a mean of 0.012 to 0.015 levels, and 3 pixels
// of 230,400 more than 8 apart, where a building's edge runs through a pixel centre. Against
// that, the flare moved by two pixels gives 0.3% to 0.6% far pixels and a mean of 0.085 or
// more; the source blend factor left unrestored a mean of 0.245 (the caption bar lighter);
// blending left off or red and blue swapped 11 levels or more.
constexpr int kFarDifference = 8;
constexpr double kMostMeanDifference = 0.05;
constexpr double kMostFarShare = 0.0001;
constexpr int kAmplification = 8;
constexpr int kGap = 4;

}  // namespace

bool Agreement::Agrees() const {
    return sameSize && meanDifference <= kMostMeanDifference && farShare <= kMostFarShare;
}

std::string Agreement::Describe() const {
    if (!sameSize) {
        return "the sizes differ";
    }
    char text[160];
    std::snprintf(text, sizeof text, "mean difference %.3f (at most %.3f), far pixels %.4f%% (at most %.4f%%)",
                  meanDifference, kMostMeanDifference, farShare * 100, kMostFarShare * 100);
    return text;
}

Agreement ComparePictures(const Image& a, const Image& b) {
    Agreement agreement;
    if (a.width != b.width || a.height != b.height || a.rgb.empty()) {
        return agreement;
    }
    agreement.sameSize = true;
    long long total = 0, far = 0;
    const size_t pixels = static_cast<size_t>(a.width) * a.height;
    for (size_t i = 0; i < pixels; ++i) {
        int largest = 0;
        for (size_t c = 0; c < 3; ++c) {
            const int d = std::abs(a.rgb[i * 3 + c] - b.rgb[i * 3 + c]);
            total += d;
            largest = std::max(largest, d);
        }
        far += largest > kFarDifference;
    }
    agreement.meanDifference = static_cast<double>(total) / static_cast<double>(pixels * 3);
    agreement.farShare = static_cast<double>(far) / static_cast<double>(pixels);
    return agreement;
}

Image ComparisonLabels(int width) {
    constexpr int kLabelHeight = 24;
    const char* const labels[] = {"software", "Direct3D 9", "difference x 8"};
    SoftwareRenderer row(width, kLabelHeight);
    row.Clear(12, 12, 16);
    SetHostStates(row);
    row.SetRenderState(RS_FOGENABLE, 0);
    const int column = (width + kGap) / 3;
    for (int i = 0; i < 3; ++i) {
        DrawText(row, static_cast<float>(i * column + 6), 4.0f, 2.0f, labels[i], 0x00ffe890u);
    }
    return row.Frame();
}

Image ComparisonStrip(const Image& a, const Image& b) {
    const int width = a.width, height = a.height;
    Image strip(3 * width + 2 * kGap, height);
    Paste(a, strip, 0, 0);
    if (b.width == width && b.height == height) {
        Paste(b, strip, width + kGap, 0);
        Image difference(width, height);
        for (size_t i = 0; i < difference.rgb.size(); ++i) {
            difference.rgb[i] = static_cast<uint8_t>(std::min(255, kAmplification * std::abs(a.rgb[i] - b.rgb[i])));
        }
        Paste(difference, strip, 2 * (width + kGap), 0);
    }
    return strip;
}
