/*
 * Carries out the file operations with POSIX calls and turns errno into the user's words through
 * ProblemOfErrno. Several functions set errno to 0 first, so that an old value is not reported as
 * the cause of a new failure.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/lib/files/file_access.h"
#include "tools/lib/files/file_problem.h"

std::FILE* OpenForReading(const std::string& name, std::string& problem) {
    errno = 0;
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (file == nullptr) problem = ProblemOfErrno(errno);
    return file;
}

NewFile::~NewFile() {
    if (handle_ >= 0) close(static_cast<int>(handle_));
}

bool NewFile::Create(const std::string& name, std::string& problem) {
    errno = 0;
    // O_EXCL makes a taken name fail with EEXIST, whose text is what AtomicFile::Open looks for
    // before it tries the next number.
    const int descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        problem = ProblemOfErrno(errno);
        return false;
    }
    handle_ = descriptor;
    return true;
}

bool NewFile::Write(const void* data, size_t size, std::string& problem) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        errno = 0;
        // write may take less than it is given: if 4096 of 10000 bytes are taken, the next turn
        // starts there with 5904 left.
        const ssize_t written = write(static_cast<int>(handle_), bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            problem = ProblemOfErrno(errno == 0 ? ENOSPC : errno);
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool NewFile::Close(std::string& problem) {
    const int descriptor = static_cast<int>(handle_);
    // Cleared before the close, so the destructor does not close the descriptor again, even after
    // a failure.
    handle_ = -1;
    errno = 0;
    if (close(descriptor) == 0) return true;
    problem = ProblemOfErrno(errno);
    return false;
}

bool RenameOver(const std::string& from, const std::string& to, std::string& problem) {
    errno = 0;
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    problem = ProblemOfErrno(errno);
    return false;
}

bool RemoveFile(const std::string& name) { return unlink(name.c_str()) == 0; }

unsigned ProcessNumber() { return static_cast<unsigned>(getpid()); }

std::string LastFileProblem() { return ProblemOfErrno(errno); }
