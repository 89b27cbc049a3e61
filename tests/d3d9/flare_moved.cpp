#include <cstdio>
#include <cstdlib>

#include "tests/d3d9/xwd_image.h"

// flare_moved LEFT_ON LEFT_OFF RIGHT_ON RIGHT_OFF SUN_MOVE
// Screenshots of the window with the sun at a left and a right point (SUN_MOVE pixels apart),
// each with the flare on and off. Passes when the light the flare adds moved right with the sun.
namespace {

constexpr int kCaptionRows = 16;
// The flare's light follows the sun at least this share of the sun's move: its glow sits on
// the sun and its elements lie on the line through the centre.
constexpr double kLeastFollow = 0.3;

long Brightness(const Image& image, int x, int y) {
    const uint8_t* p = image.At(x, y);
    return p[0] + p[1] + p[2];
}

// Where the flare adds light, weighted by how much; false when it adds none.
bool FlareCentroid(const Image& on, const Image& off, double& x, double& y) {
    double sum = 0, sx = 0, sy = 0;
    for (int j = 0; j + kCaptionRows < on.height; ++j) {
        for (int i = 0; i < on.width; ++i) {
            const double added = static_cast<double>(Brightness(on, i, j) - Brightness(off, i, j));
            if (added > 0) {
                sum += added;
                sx += added * i;
                sy += added * j;
            }
        }
    }
    if (sum <= 0) {
        return false;
    }
    x = sx / sum;
    y = sy / sum;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: flare_moved LEFT_ON LEFT_OFF RIGHT_ON RIGHT_OFF SUN_MOVE\n");
        return 2;
    }
    Image shots[4];
    for (int i = 0; i < 4; ++i) {
        if (!ReadXwd(argv[i + 1], shots[i]) || shots[i].width != shots[0].width || shots[i].height != shots[0].height) {
            std::printf("cannot read %s as a window dump the size of the first\n", argv[i + 1]);
            return 1;
        }
    }
    const double sunMove = std::atof(argv[5]);
    double leftX, leftY, rightX, rightY;
    if (!FlareCentroid(shots[0], shots[1], leftX, leftY) || !FlareCentroid(shots[2], shots[3], rightX, rightY)) {
        std::printf("the flare added no light to the window\n");
        return 1;
    }
    std::printf("flare light at %.1f,%.1f with the sun left, %.1f,%.1f with it %.0f pixels right\n", leftX, leftY,
                rightX, rightY, sunMove);
    if (rightX - leftX < kLeastFollow * sunMove) {
        std::printf("the flare did not follow the sun\n");
        return 1;
    }
    std::printf("the flare moved with the sun\n");
    return 0;
}
