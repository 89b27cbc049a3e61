/*
 * Reads a scene in two stages: a failed read leaves `unreadable` true, while text that is read but
 * refused leaves it false.
 */
#include "tools/lib/scene_player/scene_file.h"

#include "tools/lib/files/input_file.h"
#include "tools/lib/files/text_encoding.h"

bool ReadSceneFile(const char* path, std::string& text, std::string& problem, bool& unreadable) {
    unreadable = true;
    if (!ReadWholeFile(path, text, kLargestScene, problem)) return false;
    unreadable = false;
    const std::string wide = WideTextProblem(text);
    text = WithoutUtf8Mark(text);
    if (text.size() > kLargestScene) {
        problem = "over 1 MiB, too large for a scene";
    } else if (!wide.empty()) {
        // ASCII in UTF-16 is full of NUL bytes, so this answer must come before the NUL check.
        problem = wide + "; save it as UTF-8 or ANSI";
    } else if (text.find('\0') != std::string::npos) {
        problem = "holds a NUL byte: it is no text";
    } else {
        return true;
    }
    return false;
}
