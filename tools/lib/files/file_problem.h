#pragma once

#include <string>

// What went wrong with a file, in the words a user knows, from the C library's errno.
std::string ProblemOfErrno(int error);
