#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/lib/elements/element_table.h"
#include "tools/lib/preview_world/texture.h"

// What a preview's flare looks like: the textures it is drawn with and, when given, an element
// table written into the entity's copy after each attach in place of the built-in one, which is
// the copy the drawing pass reads.
struct FlareLook {
    std::vector<Texture> textures;  // empty: the built-in textures
    std::optional<ElementTable> elements;
    // The exit status when the table or the textures named could not be used: their content
    // wrong, or unreadable.
    int inputStatus = kStatusUsageOrAccess;
};
