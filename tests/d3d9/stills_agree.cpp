#include <algorithm>
#include <cstdio>

#include "tools/lib/pictures/picture_agreement.h"
#include "tools/lib/preview_world/image.h"
#include "tools/lib/preview_world/preview_scene.h"

// stills_agree DIRECT3D9_STILL SOFTWARE_STILL
// Whether a still saved from flareview's window agrees with the preview's of the same size and
// sun, above the caption bar, whose text the window writes differently.
namespace {

// The rows above the bar, which come first: the picture's rows run top to bottom.
Image AboveCaption(const Image& picture) {
    Image above(picture.width, picture.height - kCaptionBarHeight);
    std::copy_n(picture.rgb.begin(), above.rgb.size(), above.rgb.begin());
    return above;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: stills_agree DIRECT3D9_STILL SOFTWARE_STILL\n");
        return 2;
    }
    Image pictures[2];
    for (int i = 0; i < 2; ++i) {
        std::string problem;
        if (!ReadPng(argv[i + 1], pictures[i], problem)) {
            std::fprintf(stderr, "stills_agree: %s: %s\n", argv[i + 1], problem.c_str());
            return 2;
        }
        if (pictures[i].height <= kCaptionBarHeight) {
            std::fprintf(stderr, "stills_agree: %s: no picture above the caption bar\n", argv[i + 1]);
            return 2;
        }
    }
    const Agreement agreement = ComparePictures(AboveCaption(pictures[0]), AboveCaption(pictures[1]));
    std::printf("%dx%d %s: %s\n", pictures[0].width, pictures[0].height, agreement.Agrees() ? "agrees" : "DIFFERS",
                agreement.Describe().c_str());
    return agreement.Agrees() ? 0 : 1;
}
