/*
 * Turns one command line into one job and its exit status. RunHostsim lets the option callbacks
 * fill a Request, ModeOf picks a single mode from it, and the mode decides who does the work. A
 * check and its child processes are handed on with their settings before any module is loaded
 * here. The other jobs run in this process through a Player, which feeds scene text to a Simulator
 * and collects the trace in one TextOut; apart from the list of MXCSR words, they need LoadModule
 * to succeed first.
 */
#include "tools/hostsim/hostsim_main.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/mxcsr.h"
#include "tools/hostsim/check_child.h"
#include "tools/hostsim/child_process.h"
#include "tools/hostsim/committed_scenes.h"
#include "tools/hostsim/scene_check.h"
#include "tools/lib/entity_calls/entity_calls.h"
#include "tools/lib/files/file_names.h"
#include "tools/lib/files/standard_text.h"
#include "tools/lib/program/command_line.h"
#include "tools/lib/program/exit_status_help.h"
#include "tools/lib/scene_player/numbers.h"
#include "tools/lib/scene_player/random_scene.h"
#include "tools/lib/scene_player/scene_file.h"
#include "tools/lib/scene_player/simulator.h"
#include "tools/lib/scene_player/text_out.h"
#include "tools/lib/thread_state/host_mxcsr.h"

namespace {

// The size in bytes of the buffer a random scene's text is written into, 1048576. Player allocates
// it once and uses it again for each seed.
constexpr size_t kSceneCapacity = 1 << 20;
// About a minute of scenes.
constexpr int kMostParityScenes = 1000000;
// Filled in by Check, not by the option itself, so that a Request can still tell a limit that was
// given from none.
constexpr int kDefaultTimeLimit = 20;
constexpr int kLongestTimeLimit = 3600;

// What hostsim does, with the check's own numbers.
std::string Usage() {
    // The last line quoted in this text repeats the wording of the closing line RunCheck prints,
    // so the two have to change together.
    const std::string scenes = std::to_string(kCommittedSceneCount);
    const std::string random = std::to_string(kCheckedRandomScenes);
    return "hostsim: plays scenes through the lens flare DLL as the host engine would, and\n"
           "checks every call the DLL makes.\n"
           "\n"
           "usage:\n"
           "  hostsim --check [DLL]\n"
           "      play every scene hostsim carries, and " +
           random +
           " random ones, through DLL\n"
           "      (default: the lensflare.dll beside hostsim), each in a process that\n"
           "      loads and unloads it as a host does, and compare each call with the\n"
           "      expected one and the host's state with what it was; the last line says\n"
           "      \"" +
           scenes + " of " + scenes + " scenes and " + random + " of " + random +
           " random scenes match\" when all is well\n"
           "  hostsim DLL\n"
           "      the same: a DLL dropped on hostsim.exe is checked\n"
           "  hostsim [--dll DLL] SCENE\n"
           "      play the scene file SCENE through DLL and write every call it makes\n"
           "\n"
           "options:\n";
}

// The help: what hostsim does, each option's entry, the exit statuses.
std::string HelpOf(const std::vector<Option>& options) {
    // The joined string is a temporary that lives until the whole return expression is done, so
    // the pointer from c_str() stays valid during the call.
    return WithExitStatuses((Usage() + OptionsHelp(options) + "\n").c_str());
}

int Mistake(const std::string& what) { return SayMistake("hostsim", what); }

// What the command line asked for.
struct Request {
    // Fields are optional where no value could stand for "not given": 0 and negative numbers are
    // seeds too.
    bool check = false;
    std::string dll;
    std::optional<uint32_t> hostMxcsr;
    std::optional<ElementTable> elements;
    std::string elementsFile;
    // The exit status for an --elements table that could not be read. RunHostsim uses it when
    // reading the options stopped with an empty error text.
    int elementsStatus = kStatusUsageOrAccess;
    // In seconds; 0 means the option was not given, which is unambiguous because --time-limit
    // refuses anything below 1.
    int timeLimit = 0;
    std::optional<int32_t> randomScene, randomTrace, playCommitted, playRandom;
    // The first and the last seed to replay, unlike parity below, which holds a first seed and a
    // count.
    std::optional<std::pair<uint32_t, uint32_t>> replayRandom;
    std::string traceTo;
    std::optional<std::pair<uint32_t, uint32_t>> parity;
    bool hostMxcsrs = false;
    bool probe = false;
    std::vector<std::string> operands;
};

// Leaves `seed` as it was when the text is not a number. Negative seeds are accepted, and the code
// that uses most seeds casts them to uint32_t, so -1 plays as seed 4294967295.
bool ReadSeed(const std::string& option, const std::string& value, std::optional<int32_t>& seed, std::string& error) {
    int32_t number = 0;
    if (ParseInt(value.c_str(), number)) {
        seed = number;
        return true;
    }
    error = option + " takes a seed, a whole number, not " + value;
    return false;
}

// The callbacks keep a reference to `r` and write into it while the command line is read, so `r`
// must outlive the returned options and stay where it is. A callback that returns false has put
// its message into `error`, except the one for --elements.
std::vector<Option> HostsimOptions(Request& r) {
    return {
        FlagOption("--check", r.check),
        Described(TextOption("--dll", r.dll), "DLL",
                  "the lens flare DLL to play (default: the lensflare.dll beside hostsim)"),
        ValueOption("--mxcsr",
                    [&r](const std::string& value, std::string& error) {
                        int32_t word = 0;
                        // The range is tested while the number is still signed, so a negative one
                        // is refused instead of turning into a large word in the cast below. 65535
                        // passes, 65536 does not.
                        if (!ParseInt(value.c_str(), word) || word < 0 || word > 0xffff) {
                            error = "--mxcsr takes a word from 0 to 0xffff, not " + value;
                            return false;
                        }
                        r.hostMxcsr = static_cast<uint32_t>(word);
                        return true;
                    }),
        Described(ValueOption("--elements",
                              [&r](const std::string& value, std::string& error) {
                                  // The reader prints its own message on failure. An empty error
                                  // together with a false return tells RunHostsim that everything
                                  // has been said and that elementsStatus holds the exit status.
                                  error.clear();
                                  ElementTable table;
                                  if (!ReadElementTableOrSay(value, table, "hostsim", &r.elementsStatus)) return false;
                                  r.elements = table;
                                  r.elementsFile = value;
                                  return true;
                              }),
                  "TABLE",
                  "with --check: the DLL's element table must be that of TABLE, a file like "
                  "lensflare-elements.txt"),
        Described(ValueOption("--time-limit",
                              [&r](const std::string& value, std::string& error) {
                                  int32_t seconds = 0;
                                  // Both ends are allowed: 1 and 3600 pass, 0 and 3601 are
                                  // refused.
                                  if (!ParseInt(value.c_str(), seconds) || seconds < 1 || seconds > kLongestTimeLimit) {
                                      error = "--time-limit takes whole seconds from 1 to " +
                                              std::to_string(kLongestTimeLimit) + ", not " + value;
                                      return false;
                                  }
                                  r.timeLimit = seconds;
                                  return true;
                              }),
                  "SECONDS",
                  "with --check: how long a call into the DLL may take to return, 1 to " +
                      std::to_string(kLongestTimeLimit) + " (default " + std::to_string(kDefaultTimeLimit) + ")"),
        Described(ValueOption("--random-scene",
                              [&r](const std::string& value, std::string& error) {
                                  return ReadSeed("--random-scene", value, r.randomScene, error);
                              }),
                  "N", "write random scene N, as the check plays it, as a scene file to play"),
        Described(ValueOption("--random-trace",
                              [&r](const std::string& value, std::string& error) {
                                  return ReadSeed("--random-trace", value, r.randomTrace, error);
                              }),
                  "N", "play random scene N through the DLL and write every call it makes"),
        ValueOption(kPlayRandomOption,
                    [&r](const std::string& value, std::string& error) {
                        return ReadSeed(kPlayRandomOption, value, r.playRandom, error);
                    }),
        ValueOption(kPlayCommittedOption,
                    [&r](const std::string& value, std::string& error) {
                        return ReadSeed(kPlayCommittedOption, value, r.playCommitted, error);
                    }),
        {"--parity", 2,
         [&r](const std::vector<std::string>& values, std::string& error) {
             // Read as 64-bit numbers because a first seed may go up to 4294967295, which an
             // int32_t cannot hold. After the range checks, the casts to uint32_t lose nothing.
             int64_t seed = 0, scenes = 0;
             if (!ParseInteger(values[0].c_str(), seed) || seed < 0 || seed > int64_t{UINT32_MAX}) {
                 error = "--parity takes a first seed from 0 to 4294967295, not " + values[0];
                 return false;
             }
             if (!ParseInteger(values[1].c_str(), scenes) || scenes < 1 || scenes > kMostParityScenes) {
                 error = "--parity takes a count of scenes from 1 to " + std::to_string(kMostParityScenes) + ", not " +
                         values[1];
                 return false;
             }
             r.parity = std::make_pair(static_cast<uint32_t>(seed), static_cast<uint32_t>(scenes));
             return true;
         },
         "", "", ""},
        {kReplayRandomOption, 2,
         [&r](const std::vector<std::string>& values, std::string& error) {
             // Both seeds go into locals first, so the request changes only when the two of them
             // could be read.
             std::optional<int32_t> first, last;
             if (!ReadSeed(kReplayRandomOption, values[0], first, error) ||
                 !ReadSeed(kReplayRandomOption, values[1], last, error)) {
                 return false;
             }
             r.replayRandom = std::make_pair(static_cast<uint32_t>(*first), static_cast<uint32_t>(*last));
             return true;
         },
         std::string(kReplayRandomOption) + " FIRST LAST",
         "play random scenes FIRST to LAST through the DLL in one process, as the check does, and write "
         "every call the last one makes",
         "FIRST LAST"},
        TextOption(kTraceToOption, r.traceTo),
        FlagOption("--host-mxcsrs", r.hostMxcsrs),
        FlagOption(kProbeEntityOption, r.probe),
    };
}

// What hostsim does, one at a time.
enum class Mode {
    kCheck,        // --check, or a DLL named alone
    kChild,        // a part of a check: --probe-entity, --play-committed, --play-random, --replay-random
    kRandomScene,  // --random-scene: the scene's text
    kRandomTrace,  // --random-trace: its trace
    kParity,       // --parity: a hash a scene
    kHostMxcsrs,   // --host-mxcsrs
    kPlay,         // a scene file
};

// The mode the request asks for; false when it asks for more than one.
bool ModeOf(const Request& r, Mode& mode) {
    // The child parts share one mode, so they are counted on their own. With --probe-entity and
    // --play-random together, `modes` is 1 but `childParts` is 2, and the request is refused.
    const int childParts =
        r.playCommitted.has_value() + r.probe + r.playRandom.has_value() + r.replayRandom.has_value();
    const std::pair<bool, Mode> asked[] = {{r.check, Mode::kCheck},
                                           {childParts > 0, Mode::kChild},
                                           {r.randomScene.has_value(), Mode::kRandomScene},
                                           {r.randomTrace.has_value(), Mode::kRandomTrace},
                                           {r.parity.has_value(), Mode::kParity},
                                           {r.hostMxcsrs, Mode::kHostMxcsrs}};
    int modes = 0;
    // Stays kPlay when no option asks for a mode, which leaves the operand to decide between
    // playing a scene and checking a DLL. When several ask, `mode` ends as the last of them and
    // only the false result counts.
    mode = Mode::kPlay;
    for (const auto& [on, which] : asked) {
        if (!on) continue;
        ++modes;
        mode = which;
    }
    return modes <= 1 && childParts <= 1;
}

// Plays scenes to standard output for one request.
class Player {
public:
    // Keeps a reference to the request, not a copy, so the request must live as long as the
    // player.
    Player(const Request& request, HostsimPreparation preparation)
        : request_(request), preparation_(preparation), sceneText_(kSceneCapacity) {}

    // The trace's end: 0 when it played and every line of it reached standard output.
    int Finished(bool played) {
        // Failures to write come before the scene's own result: a trace that did not arrive whole
        // says nothing about the scene, so the status is then kStatusUsageOrAccess even if the
        // scene was bad.
        if (!out_.Flush()) {
            PrintText(stderr, "hostsim: cannot write to standard output: %s\n", out_.Failure());
            return kStatusUsageOrAccess;
        }
        if (!StandardOutputWritten("hostsim")) return kStatusUsageOrAccess;
        return played ? kStatusDone : kStatusBadContent;
    }

    // The simulator must be prepared before Run, and Run ends before Finished flushes what it
    // wrote.
    int Play(const char* text, const char* name) {
        Simulator simulator(out_);
        Prepare(simulator);
        return Finished(simulator.Run(text, name));
    }

    // The pointer leads into the player's own buffer, and the next call overwrites the text.
    const char* RandomScene(uint32_t seed) {
        WriteRandomScene(seed, sceneText_.data(), sceneText_.size());
        return sceneText_.data();
    }

    int Parity(uint32_t first, uint32_t count) {
        // The unsigned difference counts the scenes done and stays right when the seed wraps. From
        // 4294967295 with a count of 2, the seeds are 4294967295 and 0, with differences 0 and 1;
        // at seed 1 the difference is 2 and the loop ends.
        for (uint32_t seed = first; seed - first < count; ++seed) {
            const char* scene = RandomScene(seed);
            // The trace is only hashed, not shown, and each scene's hash starts afresh, so it
            // depends neither on the scenes before it nor on the result lines written between
            // them.
            out_.SetEcho(false);
            out_.ResetHash();
            Simulator simulator(out_);
            Prepare(simulator);
            simulator.Run(scene, "random scene");
            const uint64_t hash = out_.Hash();
            // Echo comes back on only after the hash is taken, so that the result line itself
            // reaches standard output.
            out_.SetEcho(true);
            // Sixteen hex digits and the terminator need 17 characters.
            char digits[20];
            std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
            out_.Unsigned(seed).Text(" 0x").Text(digits);
            out_.EndLine();
            // After a failed write, the remaining scenes, up to a million, would be played for
            // nothing.
            if (out_.Failed()) break;
        }
        return Finished(true);
    }

    TextOut& out() { return out_; }

private:
    // The variant's own preparation runs last, so it finds the host word and the element table
    // from the command line already set.
    void Prepare(Simulator& simulator) {
        if (request_.hostMxcsr) simulator.SetHostMxcsr(*request_.hostMxcsr);
        if (request_.elements) simulator.SetElements(*request_.elements);
        if (preparation_ != nullptr) preparation_(simulator);
    }

    const Request& request_;
    HostsimPreparation preparation_;
    TextOut out_;
    std::vector<char> sceneText_;
};

// The message for an element table given where a DLL or a scene goes, as a drop gives it.
int SayIsTable(const std::string& name) {
    PrintText(stderr,
              "hostsim: %s is an element table, not a DLL: drop it on flarebake.exe to bake it into a DLL, "
              "or on flareview.exe to see it; hostsim.exe --check DLL --elements %s checks a DLL against it\n",
              name.c_str(), name.c_str());
    return kStatusUsageOrAccess;
}

// The check's child, which loads the module itself.
int RunChild(const Request& r) {
    if (r.elements) return Mistake("the check's own children take no --elements: they write nothing into the entity");
    ChildPart part;
    // Relies on ModeOf having let exactly one child part through: the last branch reads
    // replayRandom without testing it.
    if (r.probe) {
        part.kind = ChildPart::Kind::kProbe;
    } else if (r.playCommitted) {
        part.kind = ChildPart::Kind::kCommittedScene;
        part.index = *r.playCommitted;
    } else if (r.playRandom) {
        part.kind = ChildPart::Kind::kRandomScenes;
        part.first = static_cast<uint32_t>(*r.playRandom);
    } else {
        part.kind = ChildPart::Kind::kReplay;
        part.first = r.replayRandom->first;
        part.last = r.replayRandom->second;
    }
    ChildSettings settings;
    // Points into the request's string, so the request has to outlive the child's run. Null stands
    // for no DLL named.
    settings.dll = r.dll.empty() ? nullptr : r.dll.c_str();
    settings.mxcsr = r.hostMxcsr;
    settings.traceTo = r.traceTo;
    if (settings.dll != nullptr && !entity_calls::LoadsDlls())
        return Mistake("this build plays the module it is linked with");
    return RunCheckChild(part, settings);
}

int Check(const Request& r) {
    // The name may come from --dll or from the operand, but not from both. Either way the pointer
    // leads into the request, which RunHostsim keeps until the check is over.
    const char* dll = r.dll.empty() ? nullptr : r.dll.c_str();
    if (!r.operands.empty()) {
        if (dll != nullptr) {
            return Mistake("--check names its DLL once: --dll " + r.dll + " or --check " + r.operands[0]);
        }
        dll = r.operands[0].c_str();
    }
    // A table where the DLL goes gets the words a table dropped on the program gets.
    if (dll != nullptr && HasEnding(dll, ".txt")) return SayIsTable(dll);
    if (dll != nullptr && !entity_calls::LoadsDlls()) {
        PrintText(stderr, "hostsim: this build checks the module it is linked with; a DLL is for hostsim.exe\n");
        return kStatusUsageOrAccess;
    }
    CheckSettings settings;
    settings.dll = dll;
    settings.mxcsr = r.hostMxcsr;
    settings.elements = r.elements;
    settings.elementsFile = r.elementsFile;
    // With no --time-limit the field is 0, and the check gets 20 seconds.
    settings.timeLimitSeconds = r.timeLimit > 0 ? r.timeLimit : kDefaultTimeLimit;
    return RunCheck(settings);
}

}  // namespace

int RunHostsim(const std::vector<std::string>& commandLine, HostsimPreparation prepare) {
    // A child of the check finds its work in its environment, its command line bare.
    const std::vector<std::string> childWork = commandLine.empty() ? TakeChildWork() : std::vector<std::string>();
    // Child work is looked for only when the command line is empty, so arguments that were typed
    // win over the environment. Both kinds then go through the same option reading below.
    const std::vector<std::string>& arguments = childWork.empty() ? commandLine : childWork;
    // Declared before the options, whose callbacks write into it.
    Request r;
    std::string error;
    const std::vector<Option> options = HostsimOptions(r);
    const std::string help = HelpOf(options);
    const int status =
        StatusAfter(ReadCommandLine(arguments, options, help.c_str(), error, r.operands, 1), "hostsim", error);
    // A negative status means carry on. Otherwise the program ends here, and a usage status
    // without a message takes elementsStatus, which tells a table that could not be opened from
    // one with bad content.
    if (status >= 0) return status == kStatusUsageOrAccess && error.empty() ? r.elementsStatus : status;
    // Neither arguments nor child work: the help goes to standard error with a failing status,
    // because nothing was asked for.
    if (arguments.empty()) {
        WriteText(stderr, help);
        return kStatusUsageOrAccess;
    }
    Mode mode = Mode::kPlay;
    if (!ModeOf(r, mode)) {
        return Mistake("one of --check, --random-scene, --random-trace, --parity and --host-mxcsrs at a time");
    }
    if (mode == Mode::kChild) return RunChild(r);
    const std::string operand = r.operands.empty() ? "" : r.operands[0];
    // The other modes make their own input, so an operand would be silently ignored if it were not
    // refused here.
    if (mode != Mode::kPlay && mode != Mode::kCheck && !operand.empty()) {
        return Mistake("unexpected argument " + operand);
    }
    // Check mode is left out because Check makes the same test on its DLL, whichever way it was
    // named.
    if (mode != Mode::kCheck && HasEnding(operand, ".txt")) return SayIsTable(operand);
    // A DLL dropped on the program, or named alone, is checked.
    if (mode == Mode::kCheck || HasEnding(operand, ".dll")) return Check(r);
    if (r.timeLimit > 0) {
        PrintText(stderr, "hostsim: --time-limit is for --check, which plays each scene with that limit\n");
        return kStatusUsageOrAccess;
    }
    // The player holds a trace's buffers: too large for a host thread's stack.
    const std::unique_ptr<Player> player = std::make_unique<Player>(r, prepare);
    // Comes before LoadModule, so the words can be listed without a module that loads.
    if (mode == Mode::kHostMxcsrs) {
        for (uint32_t value : kHostMxcsrs) {
            player->out().Hex(value).EndLine();
        }
        return player->Finished(true);
    }
    const char* dll = r.dll.empty() ? nullptr : r.dll.c_str();
    if (dll != nullptr && !entity_calls::LoadsDlls()) {
        PrintText(stderr, "hostsim: this build plays the module it is linked with; a DLL is for hostsim.exe\n");
        return kStatusUsageOrAccess;
    }
    if (!entity_calls::LoadModule(dll)) {
        PrintText(stderr, "hostsim: %s: %s\n", entity_calls::ModulePath(), entity_calls::LoadProblem());
        return entity_calls::LoadProblemStatus();
    }
    // An element table is written only into this module's lens flare, never into foreign memory.
    if (r.elements && !entity_calls::TableMayBeWritten("hostsim")) {
        return kStatusBadContent;
    }
    switch (mode) {
        // Writes the scene's text without playing it; the player's output carries it, so Finished
        // can report a failed write.
        case Mode::kRandomScene:
            player->out().Text(player->RandomScene(static_cast<uint32_t>(*r.randomScene)));
            return player->Finished(true);
        case Mode::kRandomTrace:
            return player->Play(player->RandomScene(static_cast<uint32_t>(*r.randomTrace)), "random scene");
        case Mode::kParity: return player->Parity(r.parity->first, r.parity->second);
        // The first three have returned above and are listed only so that the switch names each
        // mode. kPlay goes on to the scene file below.
        case Mode::kCheck:
        case Mode::kChild:
        case Mode::kHostMxcsrs:
        case Mode::kPlay: break;
    }
    if (operand.empty()) return Mistake("no scene given");
    std::string scene, problem;
    bool unreadable = false;
    // `unreadable` separates a file that could not be read from one whose content is wrong, and
    // the two end with different statuses.
    if (!ReadSceneFile(operand.c_str(), scene, problem, unreadable)) {
        PrintText(stderr, "hostsim: %s: %s\n", ShownName(operand).c_str(), problem.c_str());
        return unreadable ? kStatusUsageOrAccess : kStatusBadContent;
    }
    // The operand is passed as typed, as the scene's name for the simulator.
    return player->Play(scene.c_str(), operand.c_str());
}
