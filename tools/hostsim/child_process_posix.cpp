/*
 * Runs this program again as a child on Linux and gathers what it writes, and holds the child's
 * half of that handover. The parent passes the work in an environment variable and the trace as
 * descriptor 3, reads three pipes until they close or the time limit passes, then collects the
 * exit status. The child calls TakeChildWork for its arguments, then OpenChildTrace with the
 * descriptor named there; until that succeeds, ChildTrace is standard output. The memory and
 * exception queries give fixed answers here, and work meant for another thread runs on the
 * caller's.
 */
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "tools/hostsim/child_process.h"
#include "tools/lib/scene_player/numbers.h"

// POSIX has the program declare this itself.
extern char** environ;

namespace {

// A link Linux keeps to the running executable, so neither the working directory nor the name the
// program was started by matters.
constexpr const char kThisProgram[] = "/proc/self/exe";

// The monotonic clock does not jump when the system's time is set, so a deadline keeps its length.
int64_t NowMilliseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

int RunningThreads() {
    DIR* tasks = opendir("/proc/self/task");
    // The calling thread is running in any case, so 1 is the least that can be true.
    if (tasks == nullptr) return 1;
    // The directory has one entry for each thread, named by its number; the leading dot rules out
    // "." and "..".
    int count = 0;
    while (const dirent* task = readdir(tasks)) count += task->d_name[0] != '.' ? 1 : 0;
    closedir(tasks);
    return count;
}

uint64_t ProcessHeapInUse() { return 0; }
bool ProcessHeapWhole() { return true; }
uint64_t PrivateAddressSpace() { return 0; }
uint64_t MappedMemory() { return 0; }
PreferredBase TakePreferredBase(const std::string&) { return {}; }
// A crash is a signal, which ends the process.
void WatchExceptions(bool) {}
std::string WatchedException() { return ""; }

namespace {

FILE* trace = nullptr;

}  // namespace

bool OpenChildTrace(const std::string& handle, std::string& problem) {
    int64_t value = 0;
    // 3 is the lowest descriptor accepted, so the standard streams cannot be taken for the trace.
    // The upper bound also keeps the cast to int exact.
    FILE* stream = ParseInteger(handle.c_str(), value) && value > STDERR_FILENO && value < 1024
                       ? fdopen(static_cast<int>(value), "w")
                       : nullptr;
    if (stream == nullptr) {
        problem = std::string(kTraceToOption) + " takes a descriptor this program was given, not " + handle;
        return false;
    }
    trace = stream;
    return true;
}

FILE* ChildTrace() { return trace != nullptr ? trace : stdout; }

// A crash ends the child with a signal, which its parent reads from the exit status.
void ReportCrashesInTrace() {}

// The module linked in is this program's own: it runs on the thread it is called on.
int RunOnHostStack(int (*work)(void*), void* context) { return work(context); }

// Nothing is allocated, so `state_` stays null and the destructor has nothing to free.
struct RenderThread::State {};
RenderThread::RenderThread() : state_(nullptr) {}
RenderThread::~RenderThread() = default;
int RenderThread::Run(int (*work)(void*), void* context) { return work(context); }

std::vector<std::string> TakeChildWork() {
    const char* value = std::getenv(kChildWorkVariable);
    if (value == nullptr) return {};
    // Copied before unsetenv, since getenv's pointer leads into the environment itself.
    const std::string work = value;
    unsetenv(kChildWorkVariable);
    return SplitWork(work);
}

// The early returns leave `end` at kNotStarted, with the reason in `fault`.
ChildRun RunThisProgram(const std::vector<std::string>& arguments, int seconds) {
    ChildRun run;
    // The trace, standard output and standard error, each a pipe of its own.
    int ends[3][2];
    int made = 0;
    for (; made < 3; ++made) {
        // Close-on-exec keeps the pipes' original descriptors out of the started program; it gets
        // only the copies made by dup2 below, which do not carry the flag. `made` counts the
        // complete pipes, so a failure closes just those.
        if (pipe2(ends[made], O_CLOEXEC) != 0) break;
    }
    if (made < 3) {
        run.fault = std::string("cannot make a pipe: ") + std::strerror(errno);
        for (int i = 0; i < made; ++i) close(ends[i][0]), close(ends[i][1]);
        return run;
    }
    constexpr int kTraceDescriptor = 3;
    // The command line is the program's alone: the work is in the child's environment, which it
    // clears before it loads the module.
    std::vector<std::string> work = arguments;
    work.insert(work.end(), {kTraceToOption, std::to_string(kTraceDescriptor)});
    std::string program = kThisProgram;
    // The argument and environment lists hold bare pointers into `program`, `given` and `environ`,
    // so these must stay unchanged until posix_spawn returns.
    std::vector<char*> argv = {&program[0], nullptr};
    std::string given = std::string(kChildWorkVariable) + "=" + JoinedWork(work);
    std::vector<char*> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) environment.push_back(*variable);
    // Added to this list alone: the parent's own environment never holds the work.
    environment.push_back(&given[0]);
    environment.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0][1], kTraceDescriptor);
    posix_spawn_file_actions_adddup2(&actions, ends[1][1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[2][1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, kThisProgram, &actions, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its write ends, or its reads would never come to an end of file
    // after the child is gone.
    for (auto& end : ends) close(end[1]);
    // posix_spawn returns its error number, so the message is made from that and not from errno.
    if (spawned != 0) {
        run.fault = std::string("cannot start this program again: ") + std::strerror(spawned);
        for (auto& end : ends) close(end[0]);
        return run;
    }
    std::string* into[3] = {&run.output, &run.standardOutput, &run.standardError};
    pollfd readable[3];
    for (int i = 0; i < 3; ++i) readable[i] = {ends[i][0], POLLIN, 0};
    int open = 3;
    // The time limit runs from the last line of the trace: a long play that goes on is no hang.
    int64_t deadline = NowMilliseconds() + int64_t{seconds} * 1000;
    bool timedOut = false;
    while (open > 0) {
        const int64_t left = deadline - NowMilliseconds();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        const int ready = poll(readable, 3, static_cast<int>(left));
        // Nothing ready or a signal: the deadline is tested again at the top of the loop.
        if (ready <= 0) continue;
        for (int i = 0; i < 3; ++i) {
            // Any event counts, not just POLLIN: a closed pipe may report only a hang-up, and read
            // then returns 0.
            if (readable[i].fd < 0 || readable[i].revents == 0) continue;
            char buffer[1 << 16];
            const ssize_t got = read(readable[i].fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                close(readable[i].fd);
                // poll passes over a negative descriptor, and the clean-up after the loop does not
                // close it a second time.
                readable[i].fd = -1;
                --open;
                continue;
            }
            into[i]->append(buffer, static_cast<size_t>(got));
            // Only the trace moves the deadline. With a limit of 10 seconds, a trace write at
            // second 9 moves it to second 19, while standard output and error move nothing.
            if (i == 0) deadline = NowMilliseconds() + int64_t{seconds} * 1000;
        }
    }
    for (const pollfd& descriptor : readable) {
        if (descriptor.fd >= 0) close(descriptor.fd);
    }
    int status = 0;
    // A child that closed its output may still run: it too has until the deadline.
    while (!timedOut) {
        // WNOHANG returns 0 at once while the child runs, so the deadline can be tested between
        // looks, 10 milliseconds apart.
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child || (ended < 0 && errno != EINTR)) break;
        timedOut = NowMilliseconds() >= deadline;
        const timespec pause = {0, 10 * 1000 * 1000};
        if (!timedOut) nanosleep(&pause, nullptr);
    }
    if (timedOut) {
        // SIGKILL cannot be caught or ignored, so the blocking wait that follows will end, and it
        // reaps the child.
        kill(child, SIGKILL);
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // Tested before the status, because the SIGKILL above would otherwise read as a crash by
    // signal.
    if (timedOut) {
        run.end = ChildRun::End::kTimedOut;
    } else if (WIFSIGNALED(status)) {
        run.end = ChildRun::End::kCrashed;
        run.fault = "signal " + std::to_string(WTERMSIG(status)) + ", " + strsignal(WTERMSIG(status));
    } else {
        run.end = ChildRun::End::kExited;
        // Only the low eight bits of an exit status arrive: a child that exits with 256 shows 0.
        run.status = static_cast<uint32_t>(WEXITSTATUS(status));
    }
    return run;
}
