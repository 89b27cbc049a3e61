#include "flare/flare_element.h"

// clang-format off
const FlareElement kFlareElements[kFlareElementCount] = {
    // texture, axis position, relative size, red, green, blue, spare
    {2,  1.5f,  0.35f,   60.0f,  40.0f,  40.0f, 0},  // 0, 1: beyond the light
    {3,  1.3f,  0.041f,  70.0f,  50.0f,  25.0f, 0},
    {2,  1.0f,  0.2f,   120.0f,  40.0f,  40.0f, 0},  // 2 to 4: on the light
    {3,  1.0f,  0.1f,   120.0f,  40.0f,  20.0f, 0},
    {2,  1.0f,  0.04f,  100.0f, 100.0f, 100.0f, 0},
    {0,  0.51f, 0.025f,  10.0f,  10.0f,  32.0f, 0},  // 5 to 9: between the light and the centre
    {0,  0.45f, 0.06f,   10.0f,  10.0f,  32.0f, 0},
    {0,  0.41f, 0.03f,   10.0f,  10.0f,  32.0f, 0},
    {0,  0.2f,  0.02f,   60.0f,  20.0f,  10.0f, 0},
    {2,  0.01f, 0.005f,  90.0f, 210.0f, 160.0f, 0},
    {2, -0.27f, 0.01f,   90.0f, 210.0f, 160.0f, 0},  // 10 to 16: past the centre
    {1, -0.41f, 0.07f,   60.0f,  20.0f,  10.0f, 0},
    {0, -0.45f, 0.12f,   60.0f,  20.0f,  10.0f, 0},
    {1, -0.47f, 0.02f,   60.0f,  20.0f,  10.0f, 0},
    {2, -0.65f, 0.03f,   40.0f,  40.0f, 128.0f, 0},
    {0, -0.67f, 0.04f,   20.0f,  20.0f,  64.0f, 0},
    {3, -1.31f, 0.19f,   80.0f,  25.0f,  10.0f, 0},
};
// clang-format on
