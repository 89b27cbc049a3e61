/*
 * Packs a list of arguments into one string with a separator between them, and cuts such a string
 * up again.
 */
#include "tools/hostsim/child_process.h"

std::string JoinedWork(const std::vector<std::string>& arguments) {
    std::string work;
    for (const std::string& argument : arguments) {
        if (!work.empty()) work += kChildWorkSeparator;
        work += argument;
    }
    return work;
}

std::vector<std::string> SplitWork(const std::string& work) {
    std::vector<std::string> arguments;
    // The `<=` lets a trailing separator give a last empty argument, and empty work give one empty
    // argument.
    for (size_t at = 0; at <= work.size();) {
        const size_t end = std::min(work.find(kChildWorkSeparator, at), work.size());
        arguments.push_back(work.substr(at, end - at));
        at = end + 1;
    }
    return arguments;
}
