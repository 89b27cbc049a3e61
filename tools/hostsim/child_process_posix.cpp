/*
 * Runs this same program again as a child, collects its standard output through a pipe and sorts
 * its end into exited, crashed, timed out or not started. One deadline covers both the reading and
 * the wait for the exit. The process is always reaped before the result is returned, once it has
 * been started.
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
#include <cstring>

#include "tools/hostsim/child_process.h"

extern char** environ;

namespace {

constexpr const char kThisProgram[] = "/proc/self/exe";

// The monotonic clock does not jump when the system time is set, so a deadline made from it holds.
int64_t NowMilliseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

int RunningThreads() {
    DIR* tasks = opendir("/proc/self/task");
    // The calling thread exists in any case, so 1 is the answer when the list cannot be read.
    if (tasks == nullptr) return 1;
    int count = 0;
    while (const dirent* task = readdir(tasks)) count += task->d_name[0] != '.' ? 1 : 0;
    closedir(tasks);
    return count;
}

uint64_t ProcessHeapInUse() { return 0; }

// A crash ends the child with a signal, which its parent reads from the exit status.
void ReportCrashesOnStandardOutput() {}

ChildRun RunThisProgram(const std::vector<std::string>& arguments, int seconds) {
    ChildRun run;
    int ends[2];
    // Both ends close in the child at exec. The copy that adddup2 makes on standard output lacks
    // the flag and stays open.
    if (pipe2(ends, O_CLOEXEC) != 0) {
        run.fault = std::string("cannot make a pipe: ") + std::strerror(errno);
        return run;
    }
    std::vector<std::string> words = {kThisProgram};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into `words`, which must not change until the spawn has returned.
    for (std::string& word : words) argv.push_back(&word[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, kThisProgram, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's own writing end has to go, or the read below would never see the end of the
    // output.
    close(ends[1]);
    if (spawned != 0) {
        run.fault = std::string("cannot start this program again: ") + std::strerror(spawned);
        close(ends[0]);
        return run;
    }
    const int64_t deadline = NowMilliseconds() + int64_t{seconds} * 1000;
    bool timedOut = false;
    for (;;) {
        const int64_t left = deadline - NowMilliseconds();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd readable = {ends[0], POLLIN, 0};
        const int ready = poll(&readable, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        // Nothing arrived in time; the top of the loop then finds the deadline passed.
        if (ready <= 0) continue;
        char buffer[1 << 16];
        const ssize_t got = read(ends[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // Zero means that every writing end is closed, which can come before the child's exit.
        if (got <= 0) break;
        run.output.append(buffer, static_cast<size_t>(got));
    }
    close(ends[0]);
    int status = 0;
    // A child that closed its output may still run: it too has until the deadline.
    while (!timedOut) {
        // Asks without blocking, every 10 ms, so that the deadline can still be tested in between.
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child || (ended < 0 && errno != EINTR)) break;
        timedOut = NowMilliseconds() >= deadline;
        const timespec pause = {0, 10 * 1000 * 1000};
        if (!timedOut) nanosleep(&pause, nullptr);
    }
    if (timedOut) {
        // SIGKILL cannot be caught or ignored, so the blocking wait that follows ends and leaves
        // no zombie.
        kill(child, SIGKILL);
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // Tested first: a child stopped here also ended by a signal and would otherwise count as
    // crashed.
    if (timedOut) {
        run.end = ChildRun::End::kTimedOut;
    } else if (WIFSIGNALED(status)) {
        run.end = ChildRun::End::kCrashed;
        run.fault = "signal " + std::to_string(WTERMSIG(status)) + ", " + strsignal(WTERMSIG(status));
    } else {
        run.end = ChildRun::End::kExited;
        // Only the low eight bits of an exit status arrive, so a child that exits with 300 gives
        // 44.
        run.status = static_cast<uint32_t>(WEXITSTATUS(status));
    }
    return run;
}
