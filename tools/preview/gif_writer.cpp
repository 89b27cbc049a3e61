#include "gif_writer.h"

#include <gif_lib.h>

bool WriteGif(const std::vector<Image>& frames, int delay, const std::string& path) {
    if (frames.empty()) {
        return false;
    }
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    if (gif == nullptr) {
        return false;
    }
    const int width = frames[0].width, height = frames[0].height;
    bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, nullptr) == GIF_OK;
    EGifSetGifVersion(gif, true);
    unsigned char loop[3] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK && EGifPutExtensionBlock(gif, 3, loop) == GIF_OK &&
         EGifPutExtensionTrailer(gif) == GIF_OK;

    const size_t pixels = static_cast<size_t>(width) * height;
    std::vector<GifByteType> red(pixels), green(pixels), blue(pixels), indexes(pixels);
    for (size_t f = 0; ok && f < frames.size(); ++f) {
        for (size_t i = 0; i < pixels; ++i) {
            red[i] = frames[f].rgb[i * 3];
            green[i] = frames[f].rgb[i * 3 + 1];
            blue[i] = frames[f].rgb[i * 3 + 2];
        }
        int colours = 256;
        GifColorType palette[256];
        ok = GifQuantizeBuffer(width, height, &colours, red.data(), green.data(), blue.data(), indexes.data(),
                               palette) == GIF_OK;
        ColorMapObject* map = ok ? GifMakeMapObject(256, palette) : nullptr;
        unsigned char control[4] = {0x04, static_cast<unsigned char>(delay & 0xff),
                                    static_cast<unsigned char>(delay >> 8), 0};
        ok = ok && map != nullptr && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK &&
             EGifPutImageDesc(gif, 0, 0, width, height, false, map) == GIF_OK;
        for (int y = 0; ok && y < height; ++y) {
            ok = EGifPutLine(gif, &indexes[static_cast<size_t>(y) * width], width) == GIF_OK;
        }
        GifFreeMapObject(map);
    }
    return EGifCloseFile(gif, &error) == GIF_OK && ok;
}
