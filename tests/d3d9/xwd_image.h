#pragma once

#include <string>

#include "tools/lib/preview_world/image.h"

// Reads a window dump as xwd writes it (32 bits a pixel, true colour); false for anything else.
bool ReadXwd(const std::string& path, Image& image);
