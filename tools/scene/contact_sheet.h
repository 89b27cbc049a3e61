#pragma once

#include <vector>

#include "image.h"

// A grid of frames at half size, `columns` wide, each numbered in its corner.
Image ContactSheet(const std::vector<Image>& frames, const std::vector<int>& numbers, int columns);

// A path's frames on a contact sheet: at most 30 of them, evenly spaced, six a row.
Image PathContactSheet(const std::vector<Image>& frames);
