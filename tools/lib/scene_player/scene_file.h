#pragma once

#include <string>

// The largest scene file the simulator plays.
constexpr size_t kLargestScene = 1 << 20;

// Reads a scene file whole. False, with what was wrong ("cannot read it", "over 1 MiB, too
// large for a scene", "holds a NUL byte: it is no text"), when it is no scene to play.
bool ReadSceneFile(const char* path, std::string& text, std::string& problem);
