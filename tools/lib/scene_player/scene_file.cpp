#include "tools/lib/scene_player/scene_file.h"

#include "tools/lib/files/input_file.h"

bool ReadSceneFile(const char* path, std::string& text, std::string& problem) {
    if (!ReadWholeFile(path, text, kLargestScene, problem)) return false;
    if (text.size() > kLargestScene) {
        problem = "over 1 MiB, too large for a scene";
    } else if (text.find('\0') != std::string::npos) {
        problem = "holds a NUL byte: it is no text";
    } else {
        return true;
    }
    return false;
}
