#pragma once

#include <string>
#include <vector>

#include "image.h"

// A grid of frames at half size, `columns` wide, each numbered in its corner.
Image ContactSheet(const std::vector<Image>& frames, const std::vector<int>& numbers, int columns);

// An animated GIF that loops, `delay` hundredths of a second a frame.
bool WriteGif(const std::vector<Image>& frames, int delay, const std::string& path);
