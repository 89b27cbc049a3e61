#pragma once

#include <string>
#include <vector>

#include "image.h"

// An animated GIF that loops, `delay` hundredths of a second a frame.
bool WriteGif(const std::vector<Image>& frames, int delay, const std::string& path);
