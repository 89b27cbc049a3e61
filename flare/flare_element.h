#pragma once

#include "dll_contract.h"
#include "platform/platform.h"

// One element of the flare: a coloured square on the axis from the light through the
// viewport centre.
struct FlareElement {
    int32_t textureIndex;  // 0 to 3
    float axisPosition;    // 1 at the light, 0 at the centre, negative past it
    float relativeSize;    // side as a fraction of the viewport width
    float red;             // 0 to 255 at full brightness
    float green;
    float blue;
    uint32_t spare;
};
static_assert(offsetof(FlareElement, axisPosition) == 4, "FlareElement layout");
static_assert(offsetof(FlareElement, relativeSize) == 8, "FlareElement layout");
static_assert(offsetof(FlareElement, red) == 12, "FlareElement layout");
static_assert(offsetof(FlareElement, blue) == 20, "FlareElement layout");
static_assert(sizeof(FlareElement) == 28, "FlareElement layout");
static_assert(sizeof(FlareElement) == LENSFLARE_ELEMENT_ROW_BYTES, "a row as the DLL's contract has it");

constexpr int32_t kFlareElementCount = LENSFLARE_ELEMENT_TABLE_ROWS;

// Where the built-in table lies: in the DLL a read-only section that holds its rows and nothing
// else, which the baker finds and replaces.
#define FLARE_ELEMENT_TABLE_SECTION PLATFORM_OWN_SECTION(LENSFLARE_ELEMENT_TABLE_SECTION)

// The built-in table, in drawing order. Read-only; each entity draws from its own copy.
extern const FlareElement kFlareElements[kFlareElementCount];
