/*
 * Says why a path is no readable regular file, from its status alone, without opening it.
 */
#include "input_file.h"

#include <filesystem>
#include <system_error>

std::string InputFileProblem(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // Tested before `error`, which may also be set for a missing file.
    if (status.type() == std::filesystem::file_type::not_found) return "no such file";
    if (error) return "cannot read it (" + error.message() + ")";
    if (status.type() == std::filesystem::file_type::directory) return "is a folder";
    if (status.type() != std::filesystem::file_type::regular) {
        return "is not a regular file (a FIFO, a device or a socket)";
    }
    return "";
}
