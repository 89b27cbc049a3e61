#pragma once

#include <optional>
#include <string>

#include "tools/lib/elements/element_table.h"

// What a preview's flare looks like: the textures it is drawn with and, when given, an element
// table written into the entity's copy after each attach in place of the built-in one, which is
// the copy the drawing pass reads.
struct FlareLook {
    std::string textureFolder;  // empty: the built-in textures
    std::optional<ElementTable> elements;
    // The exit status when the table named could not be used: its content wrong, or unreadable.
    int elementsStatus = kStatusUsage;
};
