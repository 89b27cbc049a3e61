/*
 * Encodes frames into a looping GIF as they arrive, each with its own palette, through an
 * AtomicFile. The first Add opens the file and fixes the size; Close finishes the encoding and
 * commits the file only if everything succeeded. ok_ links the steps: once it is false, further
 * frames are refused and nothing is committed.
 */
#include "tools/preview/gif_writer.h"

#include <gif_lib.h>

#include <vector>

namespace {

int WriteToFile(GifFileType* gif, const GifByteType* bytes, int size) {
    // giflib takes any count other than the one it asked for as a write error, so failure is
    // reported as 0.
    return static_cast<AtomicFile*>(gif->UserData)->Write(bytes, static_cast<size_t>(size)) ? size : 0;
}

}  // namespace

GifWriter::~GifWriter() { Close(); }

bool GifWriter::Add(const Image& frame) {
    if (!ok_) {
        return false;
    }
    if (gif_ == nullptr) {
        int error = 0;
        file_ = std::make_unique<AtomicFile>(path_);
        gif_ = file_->Open() ? EGifOpen(file_.get(), WriteToFile, &error) : nullptr;
        width_ = frame.width;
        height_ = frame.height;
        // Sub-block number 1, then the repeat count in two bytes, low byte first; 0 means repeat
        // for ever.
        unsigned char loop[3] = {1, 0, 0};
        ok_ = gif_ != nullptr && EGifPutScreenDesc(gif_, width_, height_, 8, 0, nullptr) == GIF_OK;
        if (ok_) {
            EGifSetGifVersion(gif_, true);
            ok_ = EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
                  EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0") == GIF_OK &&
                  EGifPutExtensionBlock(gif_, 3, loop) == GIF_OK && EGifPutExtensionTrailer(gif_) == GIF_OK;
        }
    }
    if (!ok_ || frame.width != width_ || frame.height != height_) {
        ok_ = false;
        return false;
    }
    const size_t pixels = static_cast<size_t>(width_) * height_;
    std::vector<GifByteType> red(pixels), green(pixels), blue(pixels), indexes(pixels);
    for (size_t i = 0; i < pixels; ++i) {
        red[i] = frame.rgb[i * 3];
        green[i] = frame.rgb[i * 3 + 1];
        blue[i] = frame.rgb[i * 3 + 2];
    }
    int colours = 256;
    GifColorType palette[256];
    ok_ = GifQuantizeBuffer(width_, height_, &colours, red.data(), green.data(), blue.data(), indexes.data(),
                            palette) == GIF_OK;
    // giflib accepts only powers of two as a map size, so the full 256 entries are passed even if
    // the frame needed fewer colours.
    ColorMapObject* map = ok_ ? GifMakeMapObject(256, palette) : nullptr;
    // The delay goes low byte first: 300 hundredths become 0x2c, 0x01. The flags 0x04 leave each
    // frame in place, with no transparent colour.
    unsigned char control[4] = {0x04, static_cast<unsigned char>(delay_ & 0xff),
                                static_cast<unsigned char>(delay_ >> 8), 0};
    ok_ = ok_ && map != nullptr && EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK &&
          EGifPutImageDesc(gif_, 0, 0, width_, height_, false, map) == GIF_OK;
    for (int y = 0; ok_ && y < height_; ++y) {
        ok_ = EGifPutLine(gif_, &indexes[static_cast<size_t>(y) * width_], width_) == GIF_OK;
    }
    GifFreeMapObject(map);
    return ok_;
}

bool GifWriter::Close() {
    if (gif_ != nullptr) {
        int error = 0;
        // The encoder is closed even after a failure, to release it, and before the commit,
        // because closing writes the GIF's trailer.
        ok_ = EGifCloseFile(gif_, &error) == GIF_OK && ok_;
        gif_ = nullptr;
        ok_ = ok_ && file_->Commit();
    }
    if (file_ != nullptr) {
        // The file's own problem is preferred, as it is more precise than the general message.
        problem_ = !file_->problem().empty() ? file_->problem() : ok_ ? "" : "the encoder failed";
        file_.reset();
    } else if (width_ == 0) {
        ok_ = false;
        problem_ = "no frame to write";
    }
    return ok_;
}
