#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/lib/files/file_access.h"

// A file written under a temporary name beside its own and renamed to its own name only once
// every write and the close succeeded, so that a failed write leaves no partial file and an
// older file of that name as it was. The temporary file is made new, under a name no file has,
// so no other file is ever written through or removed.
class AtomicFile {
public:
    explicit AtomicFile(std::string path) : path_(std::move(path)) {}
    // Removes the temporary file unless Commit succeeded.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool Open();
    // False, then and from then on, once anything could not be written.
    bool Write(const void* data, size_t size);
    bool Commit();
    // What went wrong: "the disk is full".
    const std::string& problem() const { return problem_; }

private:
    bool Fail(const std::string& what);
    bool Flush();

    std::string path_;
    std::string temporary_;
    NewFile file_;
    bool open_ = false;
    bool committed_ = false;
    std::vector<char> pending_;
    std::string problem_;
};

// The whole of a file at once, as AtomicFile writes it.
bool WriteWholeFile(const std::string& path, const void* data, size_t size, std::string& problem);
