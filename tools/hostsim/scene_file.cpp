/*
 * Loads a whole scene file into a string, or returns false with the reason in `problem`. What was
 * read stays in `text` even when its size or content is then refused.
 */
#include "scene_file.h"

#include <cstdio>

#include "input_file.h"

bool ReadSceneFile(const char* path, std::string& text, std::string& problem) {
    problem = InputFileProblem(path);
    if (!problem.empty()) return false;
    // C stdio: it reads a file of any size without throwing.
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        problem = "cannot read it";
        return false;
    }
    // The one spare byte tells a file of exactly the limit, which passes, from a longer one,
    // without reading the rest.
    text.assign(kLargestScene + 1, '\0');
    const size_t length = std::fread(&text[0], 1, text.size(), file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    text.resize(length);
    if (failed) {
        problem = "cannot read it";
    } else if (length > kLargestScene) {
        problem = "over 1 MiB, too large for a scene";
    } else if (text.find('\0') != std::string::npos) {
        problem = "holds a NUL byte: it is no text";
    } else {
        return true;
    }
    return false;
}
