#pragma once

#include <chrono>
#include <string>

#include "tools/lib/elements/element_table.h"

// An element table file that an author edits beside the window. Poll reads it again, at most a
// few times a second, and compares its bytes with the last ones read, so that every save is
// seen whatever its size or time stamp.
class ElementTableWatch {
public:
    static constexpr std::chrono::milliseconds kPollInterval{250};

    // Takes the file's bytes as they are now: the table already read from it.
    explicit ElementTableWatch(std::string path, std::chrono::milliseconds interval = kPollInterval);

    // True when the file's bytes changed and hold a good table, now in `table`. A file that is
    // wrong, or gone, leaves `table` as it was and makes Problem() say why, until it is right.
    bool Poll(ElementTable& table);
    const std::string& Problem() const { return problem_; }

private:
    // The file's bytes, or false with problem_ saying why there are none.
    bool Read(std::string& bytes);

    std::string path_;
    std::chrono::milliseconds interval_;
    std::chrono::steady_clock::time_point lastRead_;
    bool haveBytes_ = false;
    std::string bytes_;
    std::string problem_;
};
