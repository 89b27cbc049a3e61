#pragma once

#include "tools/lib/preview_world/flare_look.h"
#include "tools/lib/program/command_line.h"

// The options that the preview and flareview share.
// The most pictures a sweep of the camera writes.
constexpr int kMostSweepFrames = 2000;
// The fewest frames with which each camera path hides the sun behind the tower long enough for
// the still of the flare fading out; with fewer, one of the stills could not be made.
constexpr int kFewestSweepFrames = 25;
Option FramesOption(int& frames);
// "WxH", each side a whole number from 16 to `largest`.
constexpr int kSmallestSide = 16;
Option SizeOption(int& width, int& height, int largest);
// "each side 16 to LARGEST", for a help.
std::string SizeRange(int largest);
// A folder that holds the four flare textures, or a texture recipe, read at once: each file
// that is missing or holds no picture, and each fault of a recipe, is said by `program`.
Option TexturesOption(FlareLook& look, const char* program);
// Reads the table at once; `file` keeps its path for a program that watches it.
Option ElementsOption(FlareLook& look, const char* program, std::string* file = nullptr);
// The same for a table given as an operand, such as one dropped on the program.
bool ReadElementsOperand(const std::string& name, FlareLook& look, const char* program, std::string* file);
