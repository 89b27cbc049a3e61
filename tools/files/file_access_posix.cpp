/*
 * Does the file operations with POSIX calls and turns errno into the problem text. A problem is
 * set only on failure, so callers must go by the result.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "file_access.h"
#include "file_problem.h"

std::FILE* OpenFileNamed(const std::string& name, const char* mode, std::string& problem) {
    errno = 0;
    std::FILE* file = std::fopen(name.c_str(), mode);
    if (file == nullptr) problem = ProblemOfErrno(errno);
    return file;
}

std::FILE* CreateNewFile(const std::string& name, std::string& problem) {
    errno = 0;
    // O_EXCL makes this fail when the name exists, so no existing file is emptied.
    const int descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    std::FILE* file = descriptor >= 0 ? fdopen(descriptor, "wb") : nullptr;
    if (file == nullptr) {
        // Read before close and unlink, which may change errno.
        problem = ProblemOfErrno(errno);
        if (descriptor >= 0) {
            close(descriptor);
            unlink(name.c_str());
        }
    }
    return file;
}

bool RenameOver(const std::string& from, const std::string& to, std::string& problem) {
    errno = 0;
    // Replaces an existing `to` in one step.
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    problem = ProblemOfErrno(errno);
    return false;
}

bool RemoveFile(const std::string& name) { return unlink(name.c_str()) == 0; }

unsigned ProcessNumber() { return static_cast<unsigned>(getpid()); }

std::string LastFileProblem() { return ProblemOfErrno(errno); }
