#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// The few file operations the programs make, each taking its name as UTF-8 text and opening it
// through the system's own call for such names, whatever the code page. A failure leaves why,
// in the user's words ("no such file", "permission denied", "the disk is full"), in `problem`.

// What `problem` says when the name is taken.
constexpr char kFileExistsProblem[] = "a file of that name exists";

// A file opened for reading.
std::FILE* OpenForReading(const std::string& name, std::string& problem);
// A file made new for writing, never one that is there already, even a link, and written
// through the system's own calls, so that a failure says why.
class NewFile {
public:
    NewFile() = default;
    // Closes the file if Close was not called; the file stays.
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    bool Create(const std::string& name, std::string& problem);
    bool Write(const void* data, size_t size, std::string& problem);
    bool Close(std::string& problem);

private:
    intptr_t handle_ = -1;
};
// Gives `from` the name `to`, in place of any file called so.
bool RenameOver(const std::string& from, const std::string& to, std::string& problem);
bool RemoveFile(const std::string& name);
// Why the last read through a FILE of these failed.
std::string LastFileProblem();
// A number that differs between two programs running at once, for names no other file has.
unsigned ProcessNumber();
