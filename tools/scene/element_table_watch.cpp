/*
 * Notices edits to a file by comparing its modification time and size with the last ones seen, and
 * replaces the caller's table only after a read without faults.
 */
#include "element_table_watch.h"

#include <system_error>
#include <vector>

bool ElementTableWatch::Changed() {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path_, error);
    const auto size = error ? 0 : std::filesystem::file_size(path_, error);
    if (error || (time == time_ && size == size_)) {
        return false;
    }
    // Remembered before the table is read, so a faulty file is not read again until it changes.
    time_ = time;
    size_ = size;
    return true;
}

bool ElementTableWatch::Poll(ElementTable& table) {
    if (path_.empty() || !Changed()) {
        return false;
    }
    ElementTable read;
    std::vector<std::string> faults;
    if (!ReadElementTable(path_, read, faults)) {
        problem_ = faults.front();
        return false;
    }
    problem_.clear();
    table = read;
    return true;
}
