#pragma once

#include <vector>

#include "image.h"

// A grid of frames at half size, `columns` wide, each numbered in its corner.
Image ContactSheet(const std::vector<Image>& frames, const std::vector<int>& numbers, int columns);
