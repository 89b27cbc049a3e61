/*
 * Shrinks pictures by halving and draws them into a numbered grid. PathContactSheet picks frames
 * as they arrive and keeps just their thumbnails, which ContactSheet lays out when the sheet is
 * asked for.
 */
#include "tools/lib/pictures/contact_sheet.h"

#include <string>

#include "tools/lib/preview_world/preview_scene.h"
#include "tools/lib/preview_world/software_renderer.h"

Image Thumbnail(const Image& frame, int widest) {
    // Halved once even if already narrow enough: with `widest` 320, a width of 1000 goes to 500,
    // then 250.
    Image small = HalfSize(frame);
    while (small.width > widest) {
        small = HalfSize(small);
    }
    return small;
}

Image ContactSheet(const std::vector<Image>& tiles, const std::vector<int>& numbers, int columns) {
    if (tiles.empty()) {
        return Image();
    }
    const int gap = 4;
    // The first tile sets the cell size for the whole grid.
    const int tileWidth = tiles[0].width, tileHeight = tiles[0].height;
    // Rounded up: 13 tiles in 6 columns make 18 / 6 = 3 rows.
    const int rows = (static_cast<int>(tiles.size()) + columns - 1) / columns;
    SoftwareRenderer sheet(columns * (tileWidth + gap) + gap, rows * (tileHeight + gap) + gap);
    sheet.Clear(12, 12, 16);
    for (size_t i = 0; i < tiles.size(); ++i) {
        const int x = gap + static_cast<int>(i) % columns * (tileWidth + gap);
        const int y = gap + static_cast<int>(i) / columns * (tileHeight + gap);
        // The tile is pasted into a copy and set back before the number is drawn, so the number
        // lies on top.
        Image picture = sheet.Frame();
        Paste(tiles[i], picture, x, y);
        sheet.SetFrame(picture);
        SetHostStates(sheet);
        sheet.SetRenderState(RS_FOGENABLE, 0);
        DrawText(sheet, static_cast<float>(x + 5), static_cast<float>(y + 4), 2.0f, std::to_string(numbers[i]).c_str(),
                 0x00ffe890u);
    }
    return sheet.Frame();
}

namespace {

constexpr int kMostTiles = 30;
constexpr int kColumns = 6;
constexpr int kWidestTile = 320;

}  // namespace

// Rounded up to stay within the limit: 100 frames give 129 / 30 = 4, so frames 0, 4, up to 96 make
// 25 tiles.
PathContactSheet::PathContactSheet(int frames)
    : step_(frames > kMostTiles ? (frames + kMostTiles - 1) / kMostTiles : 1) {}

void PathContactSheet::Add(int index, const Image& frame) {
    if (index % step_ == 0) {
        tiles_.push_back(Thumbnail(frame, kWidestTile));
        numbers_.push_back(index);
    }
}

Image PathContactSheet::Sheet() const { return ContactSheet(tiles_, numbers_, kColumns); }
