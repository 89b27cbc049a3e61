#pragma once

#include <functional>
#include <string>
#include <vector>

#include "flare_look.h"

// The command line of a program around the flare: each option by its name, with a value or
// without, and what reading it does to the program's settings.
struct Option {
    const char* name;
    bool takesValue;
    // Takes the value; false, with `error` saying what was wrong, when it is no good. An empty
    // error means the reader has already said so itself.
    std::function<bool(const std::string& value, std::string& error)> read;
};

enum class CommandLine { kRun, kHelpShown, kMistake };

// Reads the arguments: `--help` (or `-h`, `/?`) writes `help` to standard output; any other
// argument must be one of `options`, followed by its value when it takes one. A mistake is one
// message, such as "unknown option --bogus" or "--out takes a value".
CommandLine ReadCommandLine(int argc, char** argv, const std::vector<Option>& options, const char* help,
                            std::string& error);

// What a program does after reading its command line: -1 to run on; otherwise the status to
// end with, 0 after --help, 2 after a mistake, which it says on standard error as
// "PROGRAM: what was wrong (see --help)".
int StatusAfter(CommandLine read, const char* program, const std::string& error);

// An option whose value is kept as it is.
Option TextOption(const char* name, std::string& field);

// The text as a whole number from `low` to `high`, every character a digit.
bool ReadWholeNumber(const std::string& text, int low, int high, int& value);

// The options that the preview and flareview share.
constexpr int kMaxFrames = 2000;
// The fewest frames with which each camera path hides the sun behind the tower long enough for
// the still of the flare fading out; with fewer, one of the stills could not be made.
constexpr int kFewestFrames = 25;
Option FramesOption(int& frames);
// "WxH", each side a whole number from 16 to `largest`.
constexpr int kSmallestSide = 16;
Option SizeOption(int& width, int& height, int largest);
Option TexturesOption(FlareLook& look);
// Reads the table at once; `file` keeps its path for a program that watches it.
Option ElementsOption(FlareLook& look, const char* program, std::string* file = nullptr);
