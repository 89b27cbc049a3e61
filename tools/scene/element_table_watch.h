#pragma once

#include <filesystem>
#include <string>

#include "element_table.h"

// An element table file that an author edits beside the window: Poll reads it again whenever
// its modification time or size changed since the last look.
class ElementTableWatch {
public:
    explicit ElementTableWatch(std::string path) : path_(std::move(path)) { Changed(); }

    // True when the file changed and holds a good table, now in `table`. A changed file that is
    // wrong leaves `table` as it was and makes Problem() its first fault, until it is right.
    bool Poll(ElementTable& table);
    const std::string& Problem() const { return problem_; }

private:
    bool Changed();

    std::string path_;
    std::filesystem::file_time_type time_{};
    std::uintmax_t size_ = 0;
    std::string problem_;
};
