/*
 * Plays a scene text line by line against entities reached through a table of calls. Run cuts a
 * line into words, echoes them to the trace and hands them to Step, which changes the host,
 * camera, renderer or current slot and leaves the steps that need a live entity to EntityStep.
 * Module calls such as Create, OnMessage and Render run inside AsHost, whose HostThread checks the
 * thread's state and the lent records when they return. A fault travels back as a string: the
 * first one that is not empty ends the scene, and entities still alive are destroyed either way.
 */
#include "tools/lib/scene_player/simulator.h"

#include <chrono>
#include <cstring>

#include "flare/flare_resources.h"
#include "host/message.h"
#include "platform/maths.h"
#include "platform/mxcsr.h"
#include "tools/lib/elements/flare_elements_of.h"
#include "tools/lib/entity_calls/entity_calls.h"
#include "tools/lib/files/standard_text.h"
#include "tools/lib/host_doubles/default_camera.h"
#include "tools/lib/host_doubles/light_message.h"
#include "tools/lib/scene_player/numbers.h"
#include "tools/lib/thread_state/call_breaches.h"
#include "tools/lib/thread_state/direction_flag.h"
#include "tools/lib/thread_state/x87_control_word.h"

namespace {

// The step's name counts too, so 15 words are left for arguments; the longest form, `sweep`, takes
// 7.
constexpr int kMaxWords = 16;
// Room for 511 characters and the closing NUL; what stands in a comment is not counted.
constexpr int kMaxLine = 512;

bool Is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// What a step's arguments are, for the messages that say what was expected.
struct StepForm {
    const char* step;
    int arguments;  // -1: any count the step checks itself
    const char* usage;
};
// Step looks a name up here before it does anything. A count of 0 or more is enforced there, so
// the code of such a step may index its arguments unchecked; the steps marked -1 must look at
// count() first.
constexpr StepForm kStepForms[] = {
    {"host", 2,
     "host renderer|camera|reads-states yes|no, or host refuse-texture|texture-base|meteo|model|draw-result|x87|mxcsr "
     "N"},
    {"camera", -1, "camera position X Y Z, camera angles PITCH YAW ROLL, camera viewport L T R B or camera scale S"},
    {"ray", 1, "ray RESULT"},
    {"state", 2, "state S V"},
    {"create", 0, "create"},
    {"entity", 1, "entity N"},
    {"destroy", 0, "destroy"},
    {"init", -1, "init, or init null"},
    {"light", 3, "light X Y Z"},
    {"sweep", 7, "sweep X0 Y0 Z0 X1 Y1 Z1 FRAMES"},
    {"enable", 1, "enable N"},
    {"message", -1, "message CODE DATA, or message null"},
    {"timestep", 1, "timestep MS"},
    {"param", 2, "param I V"},
    {"params", 6, "params A B C D E F"},
    {"command", 3, "command ID A B"},
    {"render", -1, "render, or render FRAMES"},
    {"idle", 1, "idle FRAMES"},
};
// The most frames one render step of a scene plays, and one idle step.
constexpr int32_t kMostSceneFrames = 100000;
// 33,554,432 frames, which is 128 times kIdleStretch.
constexpr int32_t kMostIdleFrames = 1 << 25;
// The fewest idle frames after which progress is shown, and the shortest time a frame's cost
// is judged over.
constexpr int32_t kFewestTimedFrames = 1024;
constexpr double kFewestTimedNanoseconds = 1e9;

// Null for a name that is not in the table; callers passing a literal from the table use the
// result unchecked.
const StepForm* FormOf(const char* step) {
    for (const StepForm& form : kStepForms) {
        if (std::strcmp(form.step, step) == 0) return &form;
    }
    return nullptr;
}

// The tail the faults share: for `ray x` it is " (x; expected ray RESULT)", put behind "not a
// number".
std::string Expected(const std::string& given, const std::string& expected) {
    return " (" + given + "; expected " + expected + ")";
}

}  // namespace

// The words of a step after its name, each read with a message naming the word when it is no
// good.
class Simulator::Arguments {
public:
    // `words` begins after the step's name, so index 0 is the first argument. The form and the
    // error string are held by reference and must outlive this object.
    Arguments(char** words, int count, const StepForm& form, std::string& error)
        : words_(words), count_(count), form_(form), error_(error) {}
    int count() const { return count_; }
    // There is no bounds check: the count must have been settled before.
    const char* operator[](int i) const { return words_[i]; }

    // Any 32-bit pattern unless a range is given; never wrapped.
    bool Int(int i, int32_t& value, int64_t low = INT32_MIN, int64_t high = UINT32_MAX) {
        int64_t wide;
        if (!ParseInteger(words_[i], wide)) {
            return Fail("not a whole number", words_[i], form_.usage);
        }
        if (wide < low || wide > high) {
            return Fail("out of range", words_[i],
                        std::string(form_.usage) + ", from " + std::to_string(low) + " to " + std::to_string(high));
        }
        // Going through unsigned types keeps the low 32 bits: -1 and 4294967295 both arrive as -1.
        // On a failure above, `value` keeps what it held.
        value = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wide)));
        return true;
    }
    bool Float(int i, float& value) {
        return ParseFloat(words_[i], value) || Fail("not a number", words_[i], form_.usage);
    }
    // Stops at the first bad word; the values before it are already stored by then.
    bool Floats(int first, int n, float* values) {
        for (int i = 0; i < n; ++i) {
            if (!Float(first + i, values[i])) return false;
        }
        return true;
    }
    // `value` is written for a bad word too, which leaves it false; the fault then ends the scene.
    bool YesNo(int i, bool& value) {
        value = Is(words_[i], "yes");
        return value || Is(words_[i], "no") || Fail("neither yes nor no", words_[i], form_.usage);
    }
    // The result is false in every case, so a check can end in `|| Fail(...)` or `return
    // Fail(...)`. The text reaches Run as the string Step returns.
    bool Fail(const char* what, const char* given, const std::string& expected) {
        error_ = what + Expected(given, expected);
        return false;
    }

private:
    char** words_;
    int count_;
    const StepForm& form_;
    std::string& error_;
};

namespace {

// The host thread around one call into the entity: it holds the scene's MXCSR, and the module
// must hand it back as it was, flags included, with the x87 control word as it was, its
// register stack empty, the direction flag clear and every record the host lent untouched;
// each breach is a line of the trace. The simulator's own work keeps the program's MXCSR.
class HostThread {
public:
    HostThread(const HostScript& script, const EntityCalls& calls, LentRecords& lent, TextOut& out)
        : script_(script), calls_(calls), lent_(lent), x87_(X87ControlWord()), out_(out), thread_(script.mxcsr) {
        // The flags the program's own arithmetic raised are its own: the module starts from none.
        __asm__ volatile("fnclex");
        // Scene steps change lent records between calls, the camera for one, so this has to come
        // before the module runs, as the Check on return comes after it.
        lent_.Refresh();
    }
    ~HostThread() {
        // Looked at first, and cleared before any text is written: the calling convention lets
        // compiled code and the C library count on a clear direction flag, and string instructions
        // run backwards while it is set.
        if (DirectionFlagSet()) {
            ClearDirectionFlag();
            out_.Text("  direction flag set on return").EndLine();
        }
        // While this flag is set a misaligned access can fault, so it too is cleared before its
        // line is written.
        if (AlignmentCheckSet()) {
            ClearAlignmentCheck();
            out_.Text("  alignment-check flag set on return").EndLine();
        }
        // The constructor cleared these flags, so those found here were raised during the call.
        // They are cleared again at once, because a pending exception would fault at the next
        // waiting x87 instruction if a control word unmasked it.
        const uint16_t x87Flags = X87StatusFlags();
        if (x87Flags != 0) {
            __asm__ volatile("fnclex");
            out_.Text("  x87 status flags ").Hex(x87Flags).Text(" raised on return").EndLine();
        }
        const uint32_t breaches = calls_.TakeCallBreaches();
        if (breaches != 0) {
            out_.Text("  the calling convention broken on return:");
            const struct {
                uint32_t bit;
                const char* what;
            } kinds[] = {{call_breach::kEbx, " ebx"},
                         {call_breach::kEsi, " esi"},
                         {call_breach::kEdi, " edi"},
                         {call_breach::kEbp, " ebp"},
                         {call_breach::kStackPointer, " the stack pointer"}};
            // One line names all the registers: with the bits for ebx and esi set it ends "broken
            // on return: ebx esi changed".
            for (const auto& kind : kinds) {
                if ((breaches & kind.bit) != 0) out_.Text(kind.what);
            }
            out_.Text(" changed").EndLine();
        }
        CheckX87(out_, x87_, "on return");
        // The program's own code goes on under its own control word.
        SetX87ControlWord(x87_);
        // The x87 stack has only eight registers. Values left on it would make the program's later
        // floating-point code overflow it, so they are counted and then dropped.
        const int depth = X87StackDepth(X87TagWord());
        if (depth != 0) {
            EmptyX87Stack();
            out_.Text("  x87 register stack holds ").Int(depth).Text(depth == 1 ? " value" : " values");
            out_.Text(" on return").EndLine();
        }
        lent_.Check(out_, "on return");
        CheckMxcsr(out_, script_.mxcsr, "on return");
    }
    HostThread(const HostThread&) = delete;
    HostThread& operator=(const HostThread&) = delete;

private:
    const HostScript& script_;
    const EntityCalls& calls_;
    LentRecords& lent_;
    const uint16_t x87_;
    TextOut& out_;
    // As a member it is destroyed only after the destructor's body, so CheckMxcsr there still runs
    // inside this scope.
    ScopedMxcsr thread_;
};

// A message lent to the entity for one call: the record, and the light block its data points
// to when it carries one.
class LentMessage {
public:
    // `blocks_` counts the loans made: 0 for a null message, 1 for a plain one, 2 for a light with
    // its block.
    LentMessage(LentRecords& lent, const Message* message) : lent_(lent), blocks_(0) {
        if (message == nullptr) return;
        lent_.Lend(message, sizeof *message, "message record");
        ++blocks_;
        // A `message` step may send the light code with a number below the lowest mapped address;
        // there is no block behind that to lend.
        if (message->code == MSG_LIGHT_POSITION && message->data >= kLowestMappedAddress) {
            lent_.Lend(reinterpret_cast<const void*>(static_cast<uintptr_t>(message->data)), kLightBlockBytes,
                       "light block");
            ++blocks_;
        }
    }
    ~LentMessage() {
        // TakeBack names no record, so it must be called exactly as often as Lend was.
        for (int i = 0; i < blocks_; ++i) lent_.TakeBack();
    }
    LentMessage(const LentMessage&) = delete;
    LentMessage& operator=(const LentMessage&) = delete;

private:
    LentRecords& lent_;
    int blocks_;
};

}  // namespace

// `thread` is destroyed once the operation has its result and before the caller gets it, so lines
// about breaches stand in the trace above the "  = N" line. An operation that returns nothing,
// such as Destroy, works as well.
template <typename Operation>
auto Simulator::AsHost(Operation operation) {
    const HostThread thread(script_, calls_, lent_, out_);
    return operation();
}

// Members are built in the order of their declaration: `script_` and `lent_` stand before the
// renderer and the host in the class, and so exist when these two are handed them. Moving the
// declarations would break that.
Simulator::Simulator(TextOut& out, Renderer* passOn, const EntityCalls& calls)
    : calls_(calls),
      out_(out),
      camera_(),
      renderer_(script_, camera_, out, lent_, passOn),
      host_(script_, camera_, renderer_, out, lent_) {
    DefaultHostScript(script_);
    camera_ = DefaultCamera();
    // These three loans are made once and last as long as the simulator; LentMessage adds its own
    // for single calls.
    lent_.Lend(&camera_, sizeof camera_, "camera record");
    lent_.Lend(&host_, sizeof host_, "host object");
    static_assert(sizeof renderer_ <= LentRecords::kLargestRecord, "every record lent is compared whole");
    lent_.Lend(&renderer_, sizeof renderer_, "renderer object");
}

int32_t Simulator::RenderFrame(void* entity) {
    const RenderOperation render = render_ != nullptr ? render_ : calls_.Render;
    // 0 means no control word of the host's own: the frame runs at the one the program has, and
    // HostThread checks it against that.
    if (script_.x87ControlWord == 0) {
        return AsHost([&] { return render(entity); });
    }
    // Only the module's frame runs at the host's control word; the simulator's own parsing and
    // printing, and its code in callbacks, keep the program's.
    return AsHost([&] {
        const ScopedX87ControlWord precision(script_.x87ControlWord);
        const int32_t result = render(entity);
        // Asked while `precision` is still in scope, so the module is held to the host's word;
        // HostThread, after the scope has ended, compares with the program's.
        CheckX87(out_, script_.x87ControlWord, "on return");
        return result;
    });
}

// The rows wait here until an `init` step writes them, so an entity that has had its `init` keeps
// its own until the next one.
void Simulator::SetElements(const ElementTable& table) {
    FlareElementsOf(table, elements_);
    writesElements_ = true;
}

void Simulator::SetElementRows(const FlareElement (&rows)[kFlareElementCount]) {
    std::memcpy(elements_, rows, sizeof elements_);
    writesElements_ = true;
}

void Simulator::Result(int32_t value) { out_.Text("  = ").Int(value).EndLine(); }

// Frame 1 is written in full and its hash becomes the measure. The others run quiet: what they
// would write is still hashed, the result line included, but nothing is formatted or printed. The
// loop ends at the first frame that differs or when the cost is too high, and with `frames` at 1
// it does not run at all.
void Simulator::Idle(void* entity, int32_t frames) {
    out_.BeginFrameHash();
    Result(RenderFrame(entity));
    const uint32_t first = out_.EndFrameHash();
    out_.SetQuiet(true);
    lent_.Hold(true);
    int32_t unlike = 0, over = 0;
    double cost = 0.0;
    // The clock starts after frame 1, which is why the cost below is divided by `frame - 1`.
    const auto start = std::chrono::steady_clock::now();
    for (int32_t frame = 2; frame <= frames && unlike == 0 && over == 0; ++frame) {
        out_.BeginFrameHash();
        Result(RenderFrame(entity));
        if (out_.EndFrameHash() != first) unlike = frame;
        // Looked at after 1024, 2048, ... frames, then every stretch: a slow module soon.
        const int32_t played = frame - 1;
        // `played & (played - 1)` is 0 just for powers of two: 1024 played frames get past this
        // line, 1025 do not, and 262,144 do as a whole stretch. Reading the clock so seldom keeps
        // it out of the cost measured.
        if (played % kIdleStretch != 0 && (played < kFewestTimedFrames || (played & (played - 1)) != 0)) continue;
        if (idleProgress_ != nullptr) idleProgress_();
        const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
        cost = spent.count() / played;
        // Judged over a second or more, so that the machine's other work evens out.
        if (idleBudget_ > 0.0 && spent.count() >= kFewestTimedNanoseconds && cost > idleBudget_) over = frame;
    }
    out_.SetQuiet(false);
    lent_.Hold(false);
    // Must come after the trace is loud again, or a line about a changed record would be lost in
    // the quiet.
    lent_.Check(out_, "during the idle frames");
    if (frames == 1) return;
    if (over != 0) {
        out_.Text("  stopped after frame ").Int(over).Text(": a frame took ").Unsigned(static_cast<uint32_t>(cost));
        out_.Text(" ns, more than the ").Unsigned(static_cast<uint32_t>(idleBudget_)).Text(" ns it may").EndLine();
        return;
    }
    if (unlike == 0) {
        out_.Text("  frames 2 to ").Int(frames).Text(" as the first").EndLine();
        return;
    }
    // That frame is gone; the next one shows what the module does now.
    out_.Text("  frame ").Int(unlike).Text(" unlike the first; frame ").Int(unlike + 1).Text(":").EndLine();
    // This frame is written but compared with nothing, and it comes on top of the count: `idle 10`
    // that differs at frame 10 plays an eleventh.
    Result(RenderFrame(entity));
}

bool Simulator::Run(const char* text, const char* fileName) {
    int lineNumber = 0;
    std::string error;
    int steps = 0;
    while (error.empty() && *text != '\0') {
        ++lineNumber;
        char line[kMaxLine];
        int length = 0;
        bool inComment = false;
        for (; *text != '\0' && *text != '\n'; ++text) {
            // A # starts a comment even inside a word: `ray 1#x` is read as `ray 1`.
            inComment = inComment || *text == '#';
            if (inComment) continue;
            // One place is kept for the closing NUL, so the 512th character is the fault.
            if (length == kMaxLine - 1) {
                error = "a line over " + std::to_string(kMaxLine - 1) + " characters";
                break;
            }
            // Turning a carriage return into a blank keeps it off the last word when the scene has
            // Windows line ends.
            line[length++] = *text == '\t' || *text == '\r' ? ' ' : *text;
        }
        if (!error.empty()) break;
        // The last line may have no newline; `text` then already stands on the NUL that ends the
        // outer loop.
        if (*text == '\n') {
            ++text;
        }
        line[length] = '\0';

        // The words point into `line` and are ended in place by a NUL over the blank after them,
        // so they are good only until the next line is read.
        char* words[kMaxWords];
        int count = 0;
        for (char* p = line; *p != '\0';) {
            for (; *p == ' '; ++p) {
            }
            if (*p == '\0') {
                break;
            }
            // Reached only when another word begins, so 16 words followed by blanks still pass.
            if (count == kMaxWords) {
                error = "over " + std::to_string(kMaxWords) + " words on a line";
                break;
            }
            words[count++] = p;
            for (; *p != '\0' && *p != ' '; ++p) {
            }
            if (*p == ' ') {
                *p++ = '\0';
            }
        }
        // With an error the loop's own condition ends the scene. A blank line or one with only a
        // comment is passed over and does not count as a step.
        if (!error.empty() || count == 0) {
            continue;
        }
        // Echoed before the step runs, so the lines its calls cause stand below it. Several blanks
        // between words come out as one.
        for (int i = 0; i < count; ++i) {
            out_.Text(i == 0 ? "" : " ").Text(words[i]);
        }
        out_.EndLine();
        ++steps;
        error = Step(words, count);
    }
    if (error.empty() && steps == 0) {
        error = "the scene has no steps";
        lineNumber = lineNumber > 0 ? lineNumber : 1;
    }
    // Reached after a fault as well, so no entity outlives the scene. The host's settings, the
    // camera and the chosen slot stay as the scene left them.
    for (void*& entity : entities_) {
        if (entity == nullptr) continue;
        // The slots are walked whichever one is current, so the host must be pointed at each
        // entity before its Destroy.
        host_.entity = entity;
        AsHost([&] { calls_.Destroy(entity); });
        entity = nullptr;
    }
    if (!error.empty()) {
        if (stopMark_ != nullptr) {
            out_.Text(stopMark_).Text(fileName).Char(':').Int(lineNumber).Text(": ").Text(error.c_str()).EndLine();
        }
        // Flushed before standard error is written, so that the trace comes first where both go to
        // one terminal.
        out_.Flush();
        if (stopMark_ == nullptr) PrintText(stderr, "%s:%d: %s\n", fileName, lineNumber, error.c_str());
        return false;
    }
    return true;
}

std::string Simulator::Step(char** words, int count) {
    const StepForm* form = FormOf(words[0]);
    if (form == nullptr) {
        std::string steps;
        for (const StepForm& f : kStepForms) steps += std::string(steps.empty() ? "" : ", ") + f.step;
        return "unknown step" + Expected(words[0], "one of " + steps);
    }
    std::string error;
    // Without the step's name: `ray 1` comes with a count of 2 and has one argument.
    Arguments a(words + 1, count - 1, *form, error);
    if (form->arguments >= 0 && a.count() != form->arguments) {
        return std::string(form->step) + " takes " + std::to_string(form->arguments) +
               (form->arguments == 1 ? " argument" : " arguments") +
               Expected(std::to_string(a.count()) + " given", form->usage);
    }
    const char* step = form->step;
    if (Is(step, "host")) {
        HostStep(a);
    } else if (Is(step, "camera")) {
        CameraStep(a);
    } else if (Is(step, "ray")) {
        a.Float(0, script_.rayResult);
    } else if (Is(step, "state")) {
        int32_t state, value;
        // The first number is an index into the renderer's states, so it is held to their range;
        // the value may be any 32-bit pattern.
        if (a.Int(0, state, 0, kRenderStates - 1) && a.Int(1, value)) {
            renderer_.states[state] = static_cast<uint32_t>(value);
        }
    } else if (Is(step, "entity")) {
        int32_t slot = 0;
        if (a.Int(0, slot, 0, kMostEntities - 1)) {
            // An empty slot may be chosen; the host's entity is then null until `create` fills it.
            current_ = slot;
            host_.entity = entities_[current_];
        }
    } else if (Is(step, "create")) {
        // The slot holds the pointer Destroy needs, so a second `create` must not write over it.
        if (entities_[current_] != nullptr) {
            return "an entity already" + Expected("create", "destroy before another create");
        }
        // A null answer is stored and reported like any other; the slot still counts as empty, and
        // a step such as `render` then gets "no entity".
        entities_[current_] = AsHost([this] { return calls_.Create(); });
        host_.entity = entities_[current_];
        out_.Text(entities_[current_] != nullptr ? "  = entity" : "  = null").EndLine();
    } else if (entities_[current_] == nullptr) {
        // Everything after this branch needs a live entity; a step that works without one has to
        // be handled above it.
        return "no entity" + Expected(step, "create before it");
    } else {
        EntityStep(step, a);
    }
    return error;
}

void Simulator::HostStep(Arguments& a) {
    const char* what = a[0];
    if (Is(what, "renderer")) {
        a.YesNo(1, script_.hasRenderer);
    } else if (Is(what, "reads-states")) {
        a.YesNo(1, script_.readsStates);
    } else if (Is(what, "camera")) {
        a.YesNo(1, script_.hasCamera);
    } else if (Is(what, "refuse-texture")) {
        a.Int(1, script_.refuseTexture, -1, kFlareTextureCount - 1);
    } else if (Is(what, "texture-base")) {
        a.Int(1, script_.textureBase);
    } else if (Is(what, "meteo")) {
        a.Int(1, script_.meteoId);
    } else if (Is(what, "model")) {
        a.Int(1, script_.modelId);
    } else if (Is(what, "draw-result")) {
        a.Int(1, script_.drawResult);
    } else if (Is(what, "x87") || Is(what, "mxcsr")) {
        int32_t word;
        // Both words must fit in 16 bits. They are read anew at each call: the MXCSR by HostThread
        // for every call, the x87 word by RenderFrame for frames alone.
        if (a.Int(1, word, 0, 0xffff)) {
            if (Is(what, "x87")) {
                script_.x87ControlWord = static_cast<uint16_t>(word);
            } else {
                script_.mxcsr = static_cast<uint32_t>(word);
            }
        }
    } else {
        a.Fail("unknown host setting", what,
               "renderer, camera, reads-states, refuse-texture, texture-base, meteo, "
               "model, draw-result, x87 or mxcsr");
    }
}

void Simulator::CameraStep(Arguments& a) {
    // Without arguments a[0] must not be read; "nothing" takes its place and is refused as an
    // unknown setting.
    const char* what = a.count() > 0 ? a[0] : "nothing";
    // The setting's name is counted: a viewport is its name and four edges, a scale its name and
    // one number, the other two a name and three numbers.
    const int wanted = Is(what, "viewport") ? 5 : Is(what, "scale") ? 2 : 4;
    if (!Is(what, "position") && !Is(what, "angles") && !Is(what, "viewport") && !Is(what, "scale")) {
        a.Fail("unknown camera setting", what, "position, angles, viewport or scale");
    } else if (a.count() != wanted) {
        a.Fail("the wrong count of numbers", what, FormOf("camera")->usage);
    } else if (Is(what, "position")) {
        a.Floats(1, 3, camera_.position);
    } else if (Is(what, "angles")) {
        float angles[3];
        // Read into a local array first, so one bad number leaves all three angles as they were;
        // the viewport is handled alike.
        if (a.Floats(1, 3, angles)) {
            camera_.pitch = angles[0];
            camera_.yaw = angles[1];
            camera_.roll = angles[2];
        }
    } else if (Is(what, "viewport")) {
        int32_t v[4];
        if (a.Int(1, v[0]) && a.Int(2, v[1]) && a.Int(3, v[2]) && a.Int(4, v[3])) {
            camera_.viewportLeft = v[0];
            camera_.viewportTop = v[1];
            camera_.viewportRight = v[2];
            camera_.viewportBottom = v[3];
        }
    } else {
        a.Float(1, camera_.projectionScale);
    }
}

void Simulator::LightAndResult(const float xyz[3]) {
    // The entity is given an address, so `message` must live through the call. `lent` is built
    // after it and is therefore gone before it, but lasts until HostThread has made its check.
    LightMessage message(xyz[0], xyz[1], xyz[2]);
    const LentMessage lent(lent_, message.get());
    Result(AsHost([&] { return calls_.OnMessage(entities_[current_], message.get()); }));
}

// Step has made sure the current slot holds an entity. Each branch settles its words first and
// calls the module only when they are good.
void Simulator::EntityStep(const char* step, Arguments& a) {
    void* entity = entities_[current_];
    if (Is(step, "init")) {
        const bool nullHost = a.count() == 1 && Is(a[0], "null");
        if (a.count() > 1 || (a.count() == 1 && !nullHost)) {
            a.Fail("init takes nothing or null", a.count() > 0 ? a[0] : "", FormOf("init")->usage);
            return;
        }
        Result(AsHost([&] { return calls_.Init(entity, nullHost ? nullptr : &host_); }));
        // Written whatever Init answered, after `init null` too, and outside AsHost, so the checks
        // around a module call do not cover it.
        if (writesElements_) {
            calls_.WriteElementRows(entity, elements_);
        }
    } else if (Is(step, "render")) {
        int32_t frames = 1;
        if (a.count() > 1) {
            a.Fail("render takes one frame count at most", a[1], FormOf("render")->usage);
            return;
        }
        // `render 0` is allowed and plays no frame.
        if (a.count() == 1 && !a.Int(0, frames, 0, kMostSceneFrames)) return;
        for (int32_t i = 0; i < frames; ++i) {
            Result(RenderFrame(entity));
        }
    } else if (Is(step, "idle")) {
        int32_t frames = 0;
        if (a.Int(0, frames, 1, kMostIdleFrames)) Idle(entity, frames);
    } else if (Is(step, "sweep")) {
        float ends[6];
        int32_t frames;
        if (!a.Floats(0, 6, ends) || !a.Int(6, frames, 1, kMostSceneFrames)) return;
        // From x 0 to x 10 in 5 frames, t is 0, 0.25, 0.5, 0.75 and 1, and x is 0, 2.5, 5, 7.5 and
        // 10. A single frame would divide by 0, so it takes t as 0 and plays the first point
        // alone.
        for (int32_t k = 0; k < frames; ++k) {
            // From the first point to the second, both included, in equal steps.
            const float t = frames == 1 ? 0.0f : static_cast<float>(k) / static_cast<float>(frames - 1);
            const float xyz[3] = {ends[0] + (ends[3] - ends[0]) * t, ends[1] + (ends[4] - ends[1]) * t,
                                  ends[2] + (ends[5] - ends[2]) * t};
            out_.Text("  light ").Float(xyz[0]).Char(' ').Float(xyz[1]).Char(' ').Float(xyz[2]).EndLine();
            LightAndResult(xyz);
            Result(RenderFrame(entity));
        }
    } else if (Is(step, "timestep")) {
        int32_t milliseconds;
        // Int stores the pattern as signed and the cast below undoes that: 4294967295 is held as
        // -1 and sent as 4294967295. A written -1 is out of range.
        if (!a.Int(0, milliseconds, 0, UINT32_MAX)) return;
        Result(AsHost([&] { return calls_.SetTimeStep(entity, static_cast<uint32_t>(milliseconds)); }));
    } else if (Is(step, "light")) {
        float xyz[3];
        if (a.Floats(0, 3, xyz)) LightAndResult(xyz);
    } else if (Is(step, "enable")) {
        int32_t data;
        if (!a.Int(0, data)) return;
        Message message = {0, MSG_ENABLE, 0, 0, static_cast<uint32_t>(data)};
        const LentMessage lent(lent_, &message);
        Result(AsHost([&] { return calls_.OnMessage(entity, &message); }));
    } else if (Is(step, "message")) {
        if (a.count() == 1 && Is(a[0], "null")) {
            Result(AsHost([&] { return calls_.OnMessage(entity, nullptr); }));
            return;
        }
        int32_t code, data;
        if (a.count() != 2) {
            a.Fail("message takes a code and its data, or null", a.count() > 0 ? a[0] : "", FormOf("message")->usage);
            return;
        }
        if (!a.Int(0, code) || !a.Int(1, data)) return;
        // The light position carries an address: use the light step, but for addresses in the
        // lowest 64 KiB, which no host could hand over and the module must not read.
        if (code == MSG_LIGHT_POSITION && static_cast<uint32_t>(data) >= kLowestMappedAddress) {
            a.Fail("message 14 carries the address of a light block", a[1],
                   "DATA below 0x10000, an address no host can map; light X Y Z sends a light");
            return;
        }
        Message message = {0, code, 0, 0, static_cast<uint32_t>(data)};
        const LentMessage lent(lent_, &message);
        Result(AsHost([&] { return calls_.OnMessage(entity, &message); }));
    } else if (Is(step, "param")) {
        int32_t index;
        float value;
        // The index is not limited here, so a scene can send the module one it does not know.
        if (a.Int(0, index) && a.Float(1, value)) {
            Result(AsHost([&] { return calls_.SetParam(entity, index, value); }));
        }
    } else if (Is(step, "params")) {
        float values[6];
        if (!a.Floats(0, 6, values)) return;
        // SetParams takes the floats as raw 32-bit words: 1.0 goes out as 0x3f800000.
        uint32_t bits[6];
        for (int i = 0; i < 6; ++i) {
            bits[i] = platform::FloatBits(values[i]);
        }
        Result(AsHost([&] { return calls_.SetParams(entity, bits); }));
    } else if (Is(step, "command")) {
        int32_t values[3];
        if (a.Int(0, values[0]) && a.Int(1, values[1]) && a.Int(2, values[2])) {
            Result(AsHost([&] { return calls_.OnCommand(entity, values[0], values[1], values[2]); }));
        }
    } else if (Is(step, "destroy")) {
        AsHost([&] { calls_.Destroy(entity); });
        // Cleared only after the call, so the host still has the entity while Destroy runs; then
        // the slot is free for another `create`.
        entities_[current_] = nullptr;
        host_.entity = nullptr;
    }
}
