/*
 * Lays frames out as numbered half-size tiles on one sheet drawn with the software renderer.
 * PathContactSheet thins a long run of frames and hands the rest, with their original indices, to
 * ContactSheet.
 */
#include "contact_sheet.h"

#include <string>

#include "preview_scene.h"
#include "software_renderer.h"

Image ContactSheet(const std::vector<Image>& frames, const std::vector<int>& numbers, int columns) {
    if (frames.empty()) {
        return Image();
    }
    const int gap = 4;
    const int tileWidth = frames[0].width / 2, tileHeight = frames[0].height / 2;
    // Rounds up so that a part-filled last row gets its space: 7 frames in 6 columns give (7 + 5)
    // / 6 = 2 rows.
    const int rows = (static_cast<int>(frames.size()) + columns - 1) / columns;
    SoftwareRenderer sheet(columns * (tileWidth + gap) + gap, rows * (tileHeight + gap) + gap);
    sheet.Clear(12, 12, 16);
    for (size_t i = 0; i < frames.size(); ++i) {
        const int x = gap + static_cast<int>(i) % columns * (tileWidth + gap);
        const int y = gap + static_cast<int>(i) / columns * (tileHeight + gap);
        // The tile goes in before the number is drawn, so the number lies on top of it.
        Image picture = sheet.Frame();
        Paste(HalfSize(frames[i]), picture, x, y);
        sheet.SetFrame(picture);
        SetHostStates(sheet);
        sheet.SetRenderState(RS_FOGENABLE, 0);
        DrawText(sheet, static_cast<float>(x + 5), static_cast<float>(y + 4), 2.0f, std::to_string(numbers[i]).c_str(),
                 0x00ffe890u);
    }
    return sheet.Frame();
}

Image PathContactSheet(const std::vector<Image>& frames) {
    constexpr int kMostTiles = 30;
    constexpr int kColumns = 6;
    const int count = static_cast<int>(frames.size());
    // Rounded up to stay within the limit: 31 frames give step 2 and 16 tiles.
    const int step = count > kMostTiles ? (count + kMostTiles - 1) / kMostTiles : 1;
    std::vector<Image> tiles;
    std::vector<int> numbers;
    for (int i = 0; i < count; i += step) {
        tiles.push_back(frames[i]);
        numbers.push_back(i);
    }
    return ContactSheet(tiles, numbers, kColumns);
}
