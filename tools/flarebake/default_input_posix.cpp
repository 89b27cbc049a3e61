/*
 * Finds the DLL's path from Linux's link to the running program, or gives the bare name if that
 * fails.
 */
#include <unistd.h>

#include "tools/flarebake/default_input.h"
#include "tools/lib/dll_file/flare_section.h"

std::string DefaultInput() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return kModuleFileName;
    // readlink writes no terminating zero.
    const std::string program(path, static_cast<size_t>(length));
    return program.substr(0, program.find_last_of('/') + 1) + kModuleFileName;
}
