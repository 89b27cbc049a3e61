/*
 * Recognises byte-order marks by comparing a file's first bytes, without looking at the rest.
 */
#include "tools/lib/files/text_encoding.h"

namespace {

const std::string kUtf8Mark = "\xef\xbb\xbf";

// The size is passed because the UTF-32 marks contain zero bytes, where a C string would end. A
// file shorter than the mark compares unequal.
bool StartsWith(const std::string& file, const char* mark, size_t size) {
    return file.compare(0, size, mark, size) == 0;
}

}  // namespace

std::string WideTextProblem(const std::string& file) {
    // UTF-32's little-endian mark begins as UTF-16's does, so it is looked for first.
    const char* kind = StartsWith(file, "\xff\xfe\0\0", 4)   ? "UTF-32 text (little-endian)"
                       : StartsWith(file, "\0\0\xfe\xff", 4) ? "UTF-32 text (big-endian)"
                       : StartsWith(file, "\xff\xfe", 2)     ? "UTF-16 text (little-endian)"
                       : StartsWith(file, "\xfe\xff", 2)     ? "UTF-16 text (big-endian)"
                                                             : nullptr;
    return kind == nullptr ? "" : std::string("the file is ") + kind;
}

std::string WithoutUtf8Mark(const std::string& file) {
    // A file of just these three bytes gives an empty string.
    return file.compare(0, kUtf8Mark.size(), kUtf8Mark) == 0 ? file.substr(kUtf8Mark.size()) : file;
}
