#pragma once

#include <string>

// The largest scene file the simulator plays.
constexpr size_t kLargestScene = 1 << 20;

// Reads a scene file whole, without the byte-order mark Notepad's UTF-8 starts with. False,
// with what was wrong ("cannot read it", "over 1 MiB, too large for a scene", "the file is
// UTF-16 text (little-endian); ...", "holds a NUL byte: it is no text"), when it is no scene;
// `unreadable` says whether the file could not be read at all, not what it holds.
bool ReadSceneFile(const char* path, std::string& text, std::string& problem, bool& unreadable);
