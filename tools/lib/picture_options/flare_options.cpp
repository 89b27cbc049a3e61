#include "tools/lib/picture_options/flare_options.h"

Option FramesOption(int& frames) {
    const Option option = ValueOption("--frames", [&frames](const std::string& value, std::string& error) {
        if (ReadWholeNumber(value, kFewestSweepFrames, kMostSweepFrames, frames)) return true;
        error = "--frames takes a whole number from " + std::to_string(kFewestSweepFrames) + " to " +
                std::to_string(kMostSweepFrames) + ", not " + value;
        return false;
    });
    return Described(option, "N",
                     "frames of the camera path, " + std::to_string(kFewestSweepFrames) + " to " +
                         std::to_string(kMostSweepFrames) + " (default " + std::to_string(frames) + ")");
}

std::string SizeRange(int largest) {
    return "each side " + std::to_string(kSmallestSide) + " to " + std::to_string(largest);
}

Option SizeOption(int& width, int& height, int largest) {
    const Option option =
        ValueOption("--size", [&width, &height, largest](const std::string& value, std::string& error) {
            const size_t x = value.find('x');
            if (x != std::string::npos && ReadWholeNumber(value.substr(0, x), kSmallestSide, largest, width) &&
                ReadWholeNumber(value.substr(x + 1), kSmallestSide, largest, height)) {
                return true;
            }
            error = "--size takes WxH, each a whole number from " + std::to_string(kSmallestSide) + " to " +
                    std::to_string(largest) + ", not " + value;
            return false;
        });
    return Described(option, "WxH",
                     "the pictures' size in pixels, " + SizeRange(largest) + " (default " + std::to_string(width) +
                         "x" + std::to_string(height) + ")");
}

Option TexturesOption(FlareLook& look) {
    return ValueOption("--textures", [&look](const std::string& value, std::string&) {
        look.textureFolder = value;
        return true;
    });
}

bool ReadElementsOperand(const std::string& name, FlareLook& look, const char* program, std::string* file) {
    ElementTable table;
    if (!ReadElementTableOrSay(name, table, program, &look.elementsStatus)) return false;
    look.elements = table;
    if (file != nullptr) *file = name;
    return true;
}

Option ElementsOption(FlareLook& look, const char* program, std::string* file) {
    return ValueOption("--elements", [&look, program, file](const std::string& value, std::string& error) {
        error.clear();
        return ReadElementsOperand(value, look, program, file);
    });
}
