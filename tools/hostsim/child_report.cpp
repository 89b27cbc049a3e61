/*
 * Turns what a finished child process left behind, its marked output and the way it ended, into a
 * report of how far it got and what went wrong. ReadChildRun drops the alive marks, finds the
 * marks for loading, loaded, unloading and played, and takes the stage from the furthest one. It
 * then cuts the text between the marks into breaches, the part's own trace and unload trouble, and
 * adds failures for the run's end, stray output and started processes. WhereItStopped works apart
 * from that, on a trace alone.
 */
#include "tools/hostsim/child_report.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "tools/hostsim/check_child.h"

namespace {

// The part of `text` from `mark` to the next mark, or its end; npos when `mark` is missing.
size_t After(const std::string& text, const char* mark) {
    // The result is an offset just past the mark, so a caller that wants the text before a mark
    // has to take the mark's length off again.
    const size_t at = text.find(mark);
    return at == std::string::npos ? at : at + std::strlen(mark);
}

// The lines from `from` up to `to`, each without its line end.
std::vector<std::string> LinesBetween(const std::string& text, size_t from, size_t to) {
    std::vector<std::string> lines;
    while (from < to) {
        // The smaller of the two covers both a line end beyond `to` and no line end at all. For
        // "a\nb" the pieces are "a" and "b", and a final line end adds no empty line after it.
        const size_t end = std::min(text.find('\n', from), to);
        lines.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return lines;
}

// A breach's line as the child wrote it, "  x87 control word ...", as a failure's words.
std::string Unindented(const std::string& line) {
    const size_t first = line.find_first_not_of(' ');
    return first == std::string::npos ? line : line.substr(first);
}

// Wine writes its own notes ("0024:fixme:ntdll:...") where a program's standard error goes; they
// are not the DLL's.
bool IsWineNote(const std::string& line) {
    size_t at = 0;
    while (at < line.size() && at < 4 && std::isxdigit(static_cast<unsigned char>(line[at]))) ++at;
    if (at == 4 && at < line.size() && line[at] == ':')
        ++at;
    else
        at = 0;
    for (const char* channel : {"fixme:", "err:", "warn:", "trace:"}) {
        if (line.compare(at, std::strlen(channel), channel) == 0) return true;
    }
    return false;
}

// The first line of `text` that is no note of Wine's; empty when there is none.
std::string FirstOwnLine(const std::string& text) {
    for (const std::string& line : LinesBetween(text, 0, text.size())) {
        // A long line is cut at 120 bytes so that it still fits in a failure's one line.
        if (!line.empty() && !IsWineNote(line)) return line.size() > 120 ? line.substr(0, 120) + "..." : line;
    }
    return "";
}

// Gives words only for the load and the unload; for the other stages the failure's line reads on
// without a when.
const char* During(ChildReport::Stage stage) {
    switch (stage) {
        case ChildReport::Stage::kLoading: return " while it was being loaded";
        case ChildReport::Stage::kUnloading: return " while it was being unloaded";
        case ChildReport::Stage::kStarting:
        case ChildReport::Stage::kPlaying:
        case ChildReport::Stage::kDone: break;
    }
    return "";
}

// The stack overflow exception's code.
constexpr uint32_t kStackOverflow = 0xC00000FDu;

// The words of a failure's line, from its cause alone.
std::string Words(ChildFailure::Cause cause, const std::string& detail, const std::string& module, int seconds,
                  ChildReport::Stage stage) {
    using Cause = ChildFailure::Cause;
    switch (cause) {
        case Cause::kBreach: return detail;
        case Cause::kCrashedAtUnload: return module + " crashed while it was being unloaded (" + detail + ")";
        case Cause::kNotPlayed: return "cannot play it: " + detail;
        case Cause::kHung:
            // An empty detail means the time limit itself ran out; otherwise the detail says what
            // kept the run from ending.
            return detail.empty() ? module + " did not return within " + std::to_string(seconds) + " s" + During(stage)
                                  : module + ": " + detail;
        case Cause::kCrashed: return module + " crashed" + During(stage) + " (" + detail + ")";
        case Cause::kStackOverflowed:
            // Shifting right by 20 turns bytes into MiB: 1048576 becomes 1.
            return module + " overflowed the " + std::to_string(kHostStackBytes >> 20) +
                   " MiB stack a host thread has" + During(stage) + " (" + detail + ")";
        case Cause::kEndedProcess: return module + " ended the process" + During(stage) + " (status " + detail + ")";
        case Cause::kWroteOutput: return module + " wrote to standard output: \"" + detail + "\"";
        case Cause::kWroteError: return module + " wrote to standard error: \"" + detail + "\"";
        case Cause::kStartedProcesses:
            return module + " started " + detail + (detail == "1" ? " process" : " processes");
    }
    return detail;
}

}  // namespace

std::string WhereItStopped(const std::string& trace) {
    // Text after the last line end is a line cut off midway and is left out. For "A\n  x\nB\n  y"
    // the step is B and the count is 3.
    const size_t end = trace.rfind('\n');
    if (end == std::string::npos) return "";
    // The count stops short of the last line end, hence the one added for the line it closes.
    const long lines = static_cast<long>(std::count(trace.begin(), trace.begin() + static_cast<long>(end), '\n')) + 1;
    std::string step;
    for (size_t at = 0; at < end;) {
        const size_t next = trace.find('\n', at);
        // An unindented line begins a step and the indented ones below belong to it, so the last
        // unindented line wins.
        if (trace[at] != ' ') step = trace.substr(at, next - at);
        at = next + 1;
    }
    return " (in the step " + step + ", after line " + std::to_string(lines) + " of its trace)";
}

namespace {

// The trace without the lines that only showed a long play going on.
std::string WithoutAliveMarks(const std::string& output) {
    // The pieces on both sides of a mark are joined directly, so that a mark is not later taken
    // for a breach or for part of the trace.
    std::string text;
    for (size_t at = 0; at < output.size();) {
        const size_t mark = output.find(kAliveMark, at);
        const size_t end = mark == std::string::npos ? output.size() : mark;
        text.append(output, at, end - at);
        at = mark == std::string::npos ? end : mark + std::strlen(kAliveMark);
    }
    return text;
}

}  // namespace

ChildReport ReadChildRun(const ChildRun& run, int seconds, const char* what) {
    ChildReport report;
    const std::string module(what);
    // Holds `report` by reference and reads its stage at each call, so the stage must be set
    // before the first failure is added.
    const auto fail = [&](ChildFailure::Cause cause, const std::string& detail) {
        report.failures.push_back({cause, detail, Words(cause, detail, module, seconds, report.stage)});
    };
    using Cause = ChildFailure::Cause;
    const std::string text = WithoutAliveMarks(run.output);
    const size_t loading = After(text, kLoadingMark);
    const size_t loaded = After(text, kLoadedMark);
    const size_t unloading = After(text, kUnloadingMark);
    const size_t played = After(text, kPlayedMark);
    using Stage = ChildReport::Stage;
    // Tested from the last mark back to the first, as a child that got further has written the
    // earlier marks too. With loading and loaded but no unloading, the stage is kPlaying.
    report.stage = played != std::string::npos      ? Stage::kDone
                   : unloading != std::string::npos ? Stage::kUnloading
                   : loaded != std::string::npos    ? Stage::kPlaying
                   : loading != std::string::npos   ? Stage::kLoading
                                                    : Stage::kStarting;
    // A refusal counts only while the loaded mark is missing; 9 is the length of "hostsim: ".
    if (loading != std::string::npos && loaded == std::string::npos && text.compare(loading, 9, "hostsim: ") == 0) {
        // Without a line end the length becomes huge and substr stops at the end of the text.
        report.refused = text.substr(loading, text.find('\n', loading) - loading);
    }
    if (loading != std::string::npos) {
        const size_t end = loaded != std::string::npos ? loaded - std::strlen(kLoadedMark) : text.size();
        // After a refusal this stretch holds the refusal's own words, which must not be listed
        // again as breaches.
        if (report.refused.empty()) {
            for (const std::string& line : LinesBetween(text, loading, end)) fail(Cause::kBreach, Unindented(line));
        }
    }
    if (loaded != std::string::npos) {
        // `unloading` points past its mark, so the mark's length is taken off to end the body
        // before it. A child that stopped while playing has its body run to the end of the text.
        const size_t end = unloading != std::string::npos ? unloading - std::strlen(kUnloadingMark) : text.size();
        report.body = text.substr(loaded, end - loaded);
    }
    if (unloading != std::string::npos) {
        const size_t end = played != std::string::npos ? played - std::strlen(kPlayedMark) : text.size();
        for (const std::string& line : LinesBetween(text, unloading, end)) {
            const std::string words = Unindented(line);
            const size_t crash = std::strlen(kCrashedAtUnload);
            // The prefix tells a swallowed crash from a plain breach and is cut off, as Words puts
            // its own around the exception.
            if (words.compare(0, crash, kCrashedAtUnload) == 0) {
                fail(Cause::kCrashedAtUnload, words.substr(crash));
            } else {
                fail(Cause::kBreach, words);
            }
        }
    }
    // A child that never reached the load did not fail because of the DLL.
    if (report.stage == Stage::kStarting && run.end != ChildRun::End::kNotStarted) {
        fail(Cause::kNotPlayed, "the check's own process stopped before it loaded " + module +
                                    (run.end == ChildRun::End::kExited ? " (status " + std::to_string(run.status) + ")"
                                                                       : " (" + run.fault + ")"));
        report.hung = run.end == ChildRun::End::kTimedOut;
        return report;
    }
    switch (run.end) {
        case ChildRun::End::kNotStarted: fail(Cause::kNotPlayed, run.fault); break;
        case ChildRun::End::kTimedOut:
            report.hung = true;
            fail(Cause::kHung, run.fault);
            break;
        case ChildRun::End::kCrashed:
            fail(run.exception == kStackOverflow ? Cause::kStackOverflowed : Cause::kCrashed, run.fault);
            break;
        case ChildRun::End::kExited:
            // An exit is expected only after the played mark or a refusal; at any other stage
            // something ended the process early, whatever its status.
            if (report.stage != Stage::kDone && report.refused.empty()) {
                fail(Cause::kEndedProcess, std::to_string(run.status));
            }
            break;
    }
    // These come last and whatever the end was, so a crashed child can have several failures.
    const std::string output = FirstOwnLine(run.standardOutput), error = FirstOwnLine(run.standardError);
    if (!output.empty()) fail(Cause::kWroteOutput, output);
    if (!error.empty()) fail(Cause::kWroteError, error);
    if (run.processesStarted > 0) fail(Cause::kStartedProcesses, std::to_string(run.processesStarted));
    return report;
}
