/*
 * Rereads a table file at intervals and yields a table only when its bytes differ from the last
 * ones read and parse without fault. The bytes kept between calls decide this, and an empty path
 * turns polling off.
 */
#include "tools/lib/elements/element_table_watch.h"

#include <vector>

#include "tools/lib/files/file_names.h"
#include "tools/lib/files/input_file.h"

ElementTableWatch::ElementTableWatch(std::string path, std::chrono::milliseconds interval)
    : path_(std::move(path)), interval_(interval), lastRead_(std::chrono::steady_clock::now()) {
    if (!path_.empty()) {
        haveBytes_ = Read(bytes_);
        problem_.clear();
    }
}

bool ElementTableWatch::Read(std::string& bytes) {
    std::string problem;
    if (!ReadWholeFile(path_, bytes, static_cast<size_t>(kLargestFile), problem)) {
        problem_ = ShownName(path_) + ": " + problem + "; drawing the last good table";
        return false;
    }
    return true;
}

bool ElementTableWatch::Poll(ElementTable& table) {
    const auto now = std::chrono::steady_clock::now();
    if (path_.empty() || now - lastRead_ < interval_) {
        return false;
    }
    lastRead_ = now;
    std::string bytes;
    if (!Read(bytes)) {
        // Forgetting the old bytes makes a file that comes back unchanged parse again, which
        // clears the problem.
        haveBytes_ = false;
        return false;
    }
    if (haveBytes_ && bytes == bytes_) {
        return false;
    }
    // Kept before the checks, so a faulty save is parsed once and its problem stays until the
    // bytes change.
    haveBytes_ = true;
    bytes_ = bytes;
    if (bytes.size() > static_cast<size_t>(kLargestFile)) {
        problem_ = ShownName(path_) + ": over 1 MiB, too large for an element table";
        return false;
    }
    // Parsing fills rows even when it finds faults, so it must not work on the caller's table.
    ElementTable read;
    std::vector<std::string> faults;
    if (!ParseElementTable(bytes, ShownName(path_), read, faults)) {
        problem_ = faults.front();
        return false;
    }
    problem_.clear();
    table = read;
    return true;
}
