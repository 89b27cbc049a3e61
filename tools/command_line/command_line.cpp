/*
 * Turns a program's arguments into its settings through a list of options, each carrying a
 * callback that writes into a variable of the caller. ReadCommandLine matches names and hands each
 * value to its callback; StatusAfter then turns the outcome into an exit status or the go-ahead.
 * The option builders capture those variables by reference, so the variables must outlive the
 * options made from them.
 */
#include "command_line.h"

#include <charconv>
#include <cstdio>

// Options take effect one by one as they are met, so those ahead of a mistake or of `--help` have
// already changed the settings when this returns.
CommandLine ReadCommandLine(int argc, char** argv, const std::vector<Option>& options, const char* help,
                            std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        // Tested only where a name is expected: in "--textures --help" the second word is taken as
        // the folder.
        if (name == "--help" || name == "-h" || name == "/?") {
            std::fputs(help, stdout);
            return CommandLine::kHelpShown;
        }
        const Option* option = nullptr;
        for (const Option& candidate : options) {
            // The search runs on after a match, so of two options with one name the later in the
            // list wins.
            if (name == candidate.name) option = &candidate;
        }
        if (option == nullptr) {
            error = "unknown option " + name;
            return CommandLine::kMistake;
        }
        // Stays empty for an option that takes no value, and its callback is still called.
        std::string value;
        if (option->takesValue) {
            if (i + 1 >= argc) {
                error = name + " takes a value";
                return CommandLine::kMistake;
            }
            // Steps over the value, so that the loop does not read it as the next option's name.
            value = argv[++i];
        }
        if (!option->read(value, error)) {
            return CommandLine::kMistake;
        }
    }
    return CommandLine::kRun;
}

int StatusAfter(CommandLine read, const char* program, const std::string& error) {
    switch (read) {
        case CommandLine::kRun: return -1;
        case CommandLine::kHelpShown: return 0;
        case CommandLine::kMistake: break;
    }
    // An empty error means that the callback has already reported the mistake; the status is 2 all
    // the same.
    if (!error.empty()) std::fprintf(stderr, "%s: %s (see --help)\n", program, error.c_str());
    return 2;
}

Option TextOption(const char* name, std::string& field) {
    return {name, true, [&field](const std::string& value, std::string&) {
                field = value;
                return true;
            }};
}

// Leaves `value` as it was when it returns false, so a default set beforehand survives a refused
// text.
bool ReadWholeNumber(const std::string& text, int low, int high, int& value) {
    // Nine digits reach at most 999999999, which fits a 32-bit int, so the conversion below cannot
    // overflow and its result needs no check. Leading zeros count towards the nine, and a sign or
    // a space is refused.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    int number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    if (number < low || number > high) {
        return false;
    }
    value = number;
    return true;
}

Option FramesOption(int& frames) {
    return {"--frames", true, [&frames](const std::string& value, std::string& error) {
                if (ReadWholeNumber(value, kFewestFrames, kMaxFrames, frames)) return true;
                error = "--frames takes a whole number from " + std::to_string(kFewestFrames) + " to " +
                        std::to_string(kMaxFrames) + ", not " + value;
                return false;
            }};
}

Option SizeOption(int& width, int& height, int largest) {
    return {"--size", true, [&width, &height, largest](const std::string& value, std::string& error) {
                // "640x480" splits at index 3 into "640" and "480". Only the first x splits, so
                // "640x480x2" leaves "480x2", which is refused for its x.
                const size_t x = value.find('x');
                if (x != std::string::npos && ReadWholeNumber(value.substr(0, x), kSmallestSide, largest, width) &&
                    ReadWholeNumber(value.substr(x + 1), kSmallestSide, largest, height)) {
                    return true;
                }
                error = "--size takes WxH, each a whole number from " + std::to_string(kSmallestSide) + " to " +
                        std::to_string(largest) + ", not " + value;
                return false;
            }};
}

Option TexturesOption(FlareLook& look) {
    return {"--textures", true, [&look](const std::string& value, std::string&) {
                look.textureFolder = value;
                return true;
            }};
}

Option ElementsOption(FlareLook& look, const char* program, std::string* file) {
    return {"--elements", true, [&look, program, file](const std::string& value, std::string& error) {
                // Left empty so that StatusAfter adds no second message to the one given while the
                // table was read.
                error.clear();
                // Read into a local first, so that a table that fails to read leaves the elements
                // in `look` as they were.
                ElementTable table;
                if (!ReadElementTableOrSay(value, table, program, &look.elementsStatus)) return false;
                look.elements = table;
                if (file != nullptr) *file = value;
                return true;
            }};
}
