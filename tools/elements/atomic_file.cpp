/*
 * Writes a file under a temporary name and renames it to its real one when it is complete, so a
 * failed write leaves the existing file alone. The order is Open, Write as often as needed, then
 * Commit; without a successful Commit the destructor removes the temporary file.
 */
#include "atomic_file.h"

#include <cerrno>
#include <cstring>

AtomicFile::~AtomicFile() {
    if (file_ != nullptr) std::fclose(file_);
    if (!committed_) std::remove(temporary_.c_str());
}

bool AtomicFile::Fail(const char* what) {
    // The first problem is kept, and it makes later Write and Commit calls refuse. `what` serves
    // when errno was left at 0, which is why callers clear it first.
    if (problem_.empty()) {
        problem_ = errno != 0 ? std::strerror(errno) : what;
    }
    return false;
}

bool AtomicFile::Open() {
    errno = 0;
    file_ = std::fopen(temporary_.c_str(), "wb");
    return file_ != nullptr || Fail("cannot make the file");
}

bool AtomicFile::Write(const void* data, size_t size) {
    if (file_ == nullptr || !problem_.empty()) return false;
    errno = 0;
    return std::fwrite(data, 1, size, file_) == size || Fail("a write failed");
}

bool AtomicFile::Commit() {
    if (file_ == nullptr || !problem_.empty()) return false;
    errno = 0;
    const bool flushed = std::fflush(file_) == 0 && !std::ferror(file_);
    // Closed even when the flush failed; the null below keeps the destructor from closing it
    // twice.
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!flushed || !closed) return Fail("a write failed");
    errno = 0;
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        // Windows renames onto no existing file.
        std::remove(path_.c_str());
        errno = 0;
        if (std::rename(temporary_.c_str(), path_.c_str()) != 0) return Fail("cannot rename the finished file");
    }
    committed_ = true;
    return true;
}

bool WriteWholeFile(const std::string& path, const void* data, size_t size, std::string& problem) {
    AtomicFile file(path);
    const bool written = file.Open() && file.Write(data, size) && file.Commit();
    problem = file.problem();
    return written;
}
