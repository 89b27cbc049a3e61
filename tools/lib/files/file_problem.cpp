/*
 * Words errno values for the user, with the C library's own text for codes not listed.
 */
#include "tools/lib/files/file_problem.h"

#include <cerrno>
#include <cstring>

#include "tools/lib/files/file_access.h"

std::string ProblemOfErrno(int error) {
    switch (error) {
        // Zero means that a call failed without setting errno.
        case 0: return "it failed";
        case ENOENT: return "no such file";
        case ENOTDIR: return "a folder on its way is a file";
        case EISDIR: return "is a folder";
        // Must stay the shared constant, because AtomicFile::Open compares against it.
        case EEXIST: return kFileExistsProblem;
        case EACCES:
        case EPERM: return "permission denied";
        case EROFS: return "the disk is read-only";
        case ENOSPC: return "the disk is full";
        case EDQUOT: return "the disk quota is used up";
        case ENAMETOOLONG: return "the name is too long";
        case ELOOP: return "is a symbolic link";
        default: return std::strerror(error);
    }
}
