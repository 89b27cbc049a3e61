#include "tools/lib/files/reserved_name.h"

#include <cctype>

namespace {

// The names of the devices, and those followed by a digit 1 to 9.
constexpr const char* kDeviceNames[] = {"CON", "PRN", "AUX", "NUL"};
constexpr const char* kNumberedDeviceNames[] = {"COM", "LPT"};

}  // namespace

std::string ReservedNameProblem(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    std::string stem = path.substr(slash == std::string::npos ? 0 : slash + 1);
    stem = stem.substr(0, stem.find('.'));
    // Windows drops the spaces at the end of a name, and a colon begins a stream's name.
    stem = stem.substr(0, stem.find(':'));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    std::string upper;
    for (const char c : stem) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    bool reserved = false;
    for (const char* name : kDeviceNames) reserved |= upper == name;
    for (const char* name : kNumberedDeviceNames) {
        reserved |= upper.size() == 4 && upper.compare(0, 3, name) == 0 && upper[3] >= '1' && upper[3] <= '9';
    }
    if (!reserved) return "";
    return "Windows reserves the name " + upper + " for a device, so no file can have it; give another name";
}
