#pragma once

#include <memory>
#include <string>

#include "tools/lib/files/atomic_file.h"
#include "tools/lib/preview_world/image.h"

typedef struct GifFileType GifFileType;

// An animated GIF that loops, `delay` hundredths of a second a frame, written frame by frame
// as the frames are made.
class GifWriter {
public:
    GifWriter(const std::string& path, int delay) : path_(path), delay_(delay) {}
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // Each frame the size of the first; false once anything could not be written.
    bool Add(const Image& frame);
    // True when every frame went into a complete file; otherwise no file is left.
    bool Close();
    // Why the file could not be written.
    const std::string& problem() const { return problem_; }

private:
    std::string path_;
    int delay_;
    std::unique_ptr<AtomicFile> file_;
    GifFileType* gif_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool ok_ = true;
    std::string problem_;
};
