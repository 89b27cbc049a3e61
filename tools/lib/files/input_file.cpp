/*
 * Checks that a name leads to a regular file before opening it, then reads it in one go up to the
 * caller's limit.
 */
#include "tools/lib/files/input_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "tools/lib/files/file_access.h"
#include "tools/lib/files/file_names.h"

std::string InputFileProblem(const std::string& name) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(PathOf(name), error);
    // Tested before `error`, which may be set for a missing file too and would give a vaguer
    // message.
    if (status.type() == std::filesystem::file_type::not_found) return "no such file";
    if (error) return "cannot read it (" + error.message() + ")";
    if (status.type() == std::filesystem::file_type::directory) return "is a folder";
    if (status.type() != std::filesystem::file_type::regular) {
        return "is not a regular file (a FIFO, a device or a socket)";
    }
    return "";
}

bool ReadWholeFile(const std::string& name, std::string& bytes, size_t largest, std::string& problem) {
    problem = InputFileProblem(name);
    if (!problem.empty()) return false;
    std::string why;
    std::FILE* file = OpenForReading(name, why);
    if (file == nullptr) {
        problem = "cannot read it (" + why + ")";
        return false;
    }
    // The extra byte shows that a file is too large: with a limit of 100, a 100-byte file gives
    // 100 bytes and any longer one gives 101.
    bytes.assign(largest + 1, '\0');
    bytes.resize(std::fread(&bytes[0], 1, bytes.size(), file));
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) problem = "cannot read it (" + LastFileProblem() + ")";
    return !failed;
}
