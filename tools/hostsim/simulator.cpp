/*
 * Plays a text script against one entity and writes a trace of the steps and their results. Run
 * cuts the text into lines and words, echoes them and hands them to Step, which sends them on to
 * the host settings, the camera or the living entity. Settings collect in `script_` and `camera_`,
 * which the renderer and the host were also given, so they take effect on later calls. A `create`
 * must come before any entity step, and the first step that cannot be played ends the run.
 */
#include "simulator.h"

#include <cstring>

#include "entity_calls.h"
#include "host/flare_contract.h"
#include "host/message.h"
#include "numbers.h"
#include "platform/maths.h"
#include "platform/mxcsr.h"
#include "tools/host_doubles/light_message.h"
#include "tools/host_doubles/x87_control_word.h"

namespace {

// Words past the sixteenth are dropped without an error; the longest step, `params`, needs seven.
constexpr int kMaxWords = 16;
// Counts the closing NUL, so 511 characters of a line are kept.
constexpr int kMaxLine = 512;

bool Is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// Stops at the first word that does not parse; the values before it have already been written.
bool Ints(char** words, int count, int32_t* values) {
    for (int i = 0; i < count; ++i) {
        if (!ParseInt(words[i], values[i])) {
            return false;
        }
    }
    return true;
}

bool Floats(char** words, int count, float* values) {
    for (int i = 0; i < count; ++i) {
        if (!ParseFloat(words[i], values[i])) {
            return false;
        }
    }
    return true;
}

// A word that is neither leaves `value` false as well, so callers must look at the result.
bool YesNo(const char* word, bool& value) {
    value = Is(word, "yes");
    return value || Is(word, "no");
}

// The host thread around one call into the entity: it holds the scene's MXCSR, and the module
// must hand it back as it was, flags included. The simulator's own work keeps the program's.
class HostThread {
public:
    HostThread(const HostScript& script, TextOut& out) : script_(script), out_(out), thread_(script.mxcsr) {}
    // The destructor's body runs before the members are destroyed, so the check still sees the
    // register as the module left it, before `thread_` goes.
    ~HostThread() { CheckMxcsr(out_, script_.mxcsr, "on return"); }
    HostThread(const HostThread&) = delete;
    HostThread& operator=(const HostThread&) = delete;

private:
    const HostScript& script_;
    TextOut& out_;
    ScopedMxcsr thread_;
};

}  // namespace

// Its return type is deduced, so this definition must stay above its first use. The result is
// taken before `thread` is destroyed, and an operation returning void works too.
template <typename Operation>
auto Simulator::AsHost(Operation operation) {
    const HostThread thread(script_, out_);
    return operation();
}

// `renderer_` and `host_` are constructed before the body fills in the defaults, so their
// constructors cannot count on any setting in `script_` or `camera_`.
Simulator::Simulator(TextOut& out, Renderer* passOn)
    : out_(out), camera_(), renderer_(script_, camera_, out, passOn), host_(script_, camera_, renderer_, out) {
    DefaultHostScript(script_);
    camera_ = DefaultCamera();
}

int32_t Simulator::RenderFrame(void* entity) {
    const RenderOperation render = render_ != nullptr ? render_ : entity_calls::Render;
    // Zero means the control word is left as the program has it.
    if (script_.x87ControlWord == 0) {
        return AsHost([&] { return render(entity); });
    }
    // Only the module's frame runs at the host's precision; the simulator's own parsing and
    // printing keep the program's.
    ScopedX87ControlWord precision(script_.x87ControlWord);
    return AsHost([&] { return render(entity); });
}

void Simulator::Result(int32_t value) { out_.Text("  = ").Int(value).EndLine(); }

// Returns true when all steps were played, which includes an empty text. `text` must not be null
// and must end in a NUL.
bool Simulator::Run(const char* text) {
    int lineNumber = 0;
    bool ok = true;
    while (ok && *text != '\0') {
        // Blank and comment lines count too, so the number in an error matches the script.
        ++lineNumber;
        char line[kMaxLine];
        int length = 0;
        for (; *text != '\0' && *text != '\n'; ++text) {
            // A `#` starts a comment anywhere, even inside a word. The skip stops on the newline,
            // which is consumed below.
            if (*text == '#') {
                for (; *text != '\0' && *text != '\n'; ++text) {
                }
                break;
            }
            // Characters that do not fit are dropped but still consumed, so the next line starts
            // in the right place. A carriage return becomes a space, so CRLF scripts give the same
            // words.
            if (length < kMaxLine - 1) {
                line[length++] = *text == '\t' || *text == '\r' ? ' ' : *text;
            }
        }
        if (*text == '\n') {
            ++text;
        }
        line[length] = '\0';

        char* words[kMaxWords];
        int count = 0;
        // Cuts the line in place: `words` points into `line`, and the space after a word becomes
        // its NUL. So `ray   0.5 # dim` gives the two words `ray` and `0.5`.
        for (char* p = line; *p != '\0' && count < kMaxWords;) {
            for (; *p == ' '; ++p) {
            }
            if (*p == '\0') {
                break;
            }
            words[count++] = p;
            for (; *p != '\0' && *p != ' '; ++p) {
            }
            if (*p == ' ') {
                *p++ = '\0';
            }
        }
        if (count == 0) {
            continue;
        }
        // The echo comes before the step is played, so its results stand beneath it. Words are
        // joined by single spaces, whatever the script used.
        for (int i = 0; i < count; ++i) {
            out_.Text(i == 0 ? "" : " ").Text(words[i]);
        }
        out_.EndLine();
        ok = Step(words, count);
        if (!ok) {
            out_.Text("error: line ").Int(lineNumber).Text(": cannot play this step").EndLine();
        }
    }
    // Reached after a failed step as well, so an entity the script did not destroy is still
    // destroyed.
    if (entity_ != nullptr) {
        AsHost([&] { entity_calls::Destroy(entity_); });
        entity_ = nullptr;
    }
    return ok;
}

// Needs at least one word. The steps above the null test work without an entity, so a script can
// set up its host before `create`.
bool Simulator::Step(char** words, int count) {
    if (Is(words[0], "host")) {
        return HostStep(words + 1, count - 1);
    }
    if (Is(words[0], "camera")) {
        return CameraStep(words + 1, count - 1);
    }
    if (Is(words[0], "ray") && count == 2) {
        return ParseFloat(words[1], script_.rayResult);
    }
    if (Is(words[0], "state") && count == 3) {
        int32_t values[2];
        if (!Ints(words + 1, 2, values)) {
            return false;
        }
        // The mask keeps the index within 0 to 255: 256 lands on 0 and -1 on 255.
        renderer_.states[static_cast<uint32_t>(values[0]) & 255u] = static_cast<uint32_t>(values[1]);
        return true;
    }
    if (Is(words[0], "create") && count == 1) {
        // One entity at a time; after `destroy` another may be created.
        if (entity_ != nullptr) {
            return false;
        }
        entity_ = AsHost([] { return entity_calls::Create(); });
        host_.entity = entity_;
        // A null entity is a result, not an error: the run goes on, but a later entity step will
        // fail.
        out_.Text(entity_ != nullptr ? "  = entity" : "  = null").EndLine();
        return true;
    }
    if (entity_ == nullptr) {
        return false;
    }
    return EntityStep(words, count);
}

// `words` starts after `host`. The yes/no settings come first because their value would not pass
// as a number.
bool Simulator::HostStep(char** words, int count) {
    if (count != 2) {
        return false;
    }
    if (Is(words[0], "renderer")) {
        return YesNo(words[1], script_.hasRenderer);
    }
    if (Is(words[0], "reads-states")) {
        return YesNo(words[1], script_.readsStates);
    }
    if (Is(words[0], "camera")) {
        return YesNo(words[1], script_.hasCamera);
    }
    int32_t value;
    if (!ParseInt(words[1], value)) {
        return false;
    }
    if (Is(words[0], "refuse-texture")) {
        script_.refuseTexture = value;
    } else if (Is(words[0], "texture-base")) {
        script_.textureBase = value;
    } else if (Is(words[0], "meteo")) {
        script_.meteoId = value;
    } else if (Is(words[0], "model")) {
        script_.modelId = value;
    } else if (Is(words[0], "draw-result")) {
        script_.drawResult = value;
    } else if (Is(words[0], "x87") && value >= 0 && value <= 0xffff) {
        // A value out of range matches no branch and ends in the refusal below.
        script_.x87ControlWord = static_cast<uint16_t>(value);
    } else if (Is(words[0], "mxcsr") && value >= 0 && value <= 0xffff) {
        // The upper 16 bits of MXCSR are reserved, and loading a value with one of them set
        // faults.
        script_.mxcsr = static_cast<uint32_t>(value);
    } else {
        return false;
    }
    return true;
}

// The count is tested before `words[0]` is read, because a bare `camera` arrives here with no
// words at all.
bool Simulator::CameraStep(char** words, int count) {
    if (count == 4 && Is(words[0], "position")) {
        return Floats(words + 1, 3, camera_.position);
    }
    if (count == 4 && Is(words[0], "angles")) {
        // Parsed into a local first, so a bad number leaves all three angles as they were.
        float angles[3];
        if (!Floats(words + 1, 3, angles)) {
            return false;
        }
        camera_.pitch = angles[0];
        camera_.yaw = angles[1];
        camera_.roll = angles[2];
        return true;
    }
    if (count == 5 && Is(words[0], "viewport")) {
        int32_t v[4];
        if (!Ints(words + 1, 4, v)) {
            return false;
        }
        camera_.viewportLeft = v[0];
        camera_.viewportTop = v[1];
        camera_.viewportRight = v[2];
        camera_.viewportBottom = v[3];
        return true;
    }
    if (count == 2 && Is(words[0], "scale")) {
        return ParseFloat(words[1], camera_.projectionScale);
    }
    return false;
}

bool Simulator::EntityStep(char** words, int count) {
    void* entity = entity_;
    const char* step = words[0];
    // `init null` hands the entity a null host; any other second word is refused.
    if (Is(step, "init") && count <= 2) {
        const bool nullHost = count == 2 && Is(words[1], "null");
        if (count == 2 && !nullHost) {
            return false;
        }
        Result(AsHost([&] { return entity_calls::Init(entity, nullHost ? nullptr : &host_); }));
        // Written after Init returns, and again on a repeated `init`.
        if (elements_) {
            entity_calls::WriteElements(entity, *elements_);
        }
    } else if (Is(step, "render") && count <= 2) {
        // One frame when no count is given; `render 0` is valid and draws nothing. Each frame
        // writes its own result line.
        int32_t frames = 1;
        if (count == 2 && (!ParseInt(words[1], frames) || frames < 0 || frames > 100000)) {
            return false;
        }
        for (int32_t i = 0; i < frames; ++i) {
            Result(RenderFrame(entity));
        }
    } else if (Is(step, "timestep") && count == 2) {
        int32_t milliseconds;
        if (!ParseInt(words[1], milliseconds)) {
            return false;
        }
        // A negative number goes through as its unsigned bit pattern: -1 becomes 4294967295.
        Result(AsHost([&] { return entity_calls::SetTimeStep(entity, static_cast<uint32_t>(milliseconds)); }));
    } else if (Is(step, "light") && count == 4) {
        float xyz[3];
        if (!Floats(words + 1, 3, xyz)) {
            return false;
        }
        LightMessage message(xyz[0], xyz[1], xyz[2]);
        Result(AsHost([&] { return entity_calls::OnMessage(entity, message.get()); }));
    } else if (Is(step, "enable") && count == 2) {
        int32_t data;
        if (!ParseInt(words[1], data)) {
            return false;
        }
        // The number is passed on as it is, so a script can try values other than 0 and 1.
        Message message = {0, MSG_ENABLE, 0, 0, static_cast<uint32_t>(data)};
        Result(AsHost([&] { return entity_calls::OnMessage(entity, &message); }));
    } else if (Is(step, "message") && count == 2 && Is(words[1], "null")) {
        Result(AsHost([&] { return entity_calls::OnMessage(entity, nullptr); }));
    } else if (Is(step, "message") && count == 3) {
        int32_t values[2];
        // The light position carries an address: use the light step, but for addresses in the
        // lowest 64 KiB, which no host could hand over and the module must not read.
        if (!Ints(words + 1, 2, values) ||
            (values[0] == MSG_LIGHT_POSITION && static_cast<uint32_t>(values[1]) >= kLowestMappedAddress)) {
            // Negative numbers are refused for the light position too: as unsigned, -1 is
            // 0xffffffff.
            return false;
        }
        Message message = {0, values[0], 0, 0, static_cast<uint32_t>(values[1])};
        Result(AsHost([&] { return entity_calls::OnMessage(entity, &message); }));
    } else if (Is(step, "param") && count == 3) {
        int32_t index;
        float value;
        if (!ParseInt(words[1], index) || !ParseFloat(words[2], value)) {
            return false;
        }
        // The index is not checked here, so a script can hand over one that is out of range.
        Result(AsHost([&] { return entity_calls::SetParam(entity, index, value); }));
    } else if (Is(step, "params") && count == 7) {
        float values[6];
        if (!Floats(words + 1, 6, values)) {
            return false;
        }
        // SetParams is given the floats as raw bits: 1.0 goes over as 0x3f800000.
        uint32_t bits[6];
        for (int i = 0; i < 6; ++i) {
            bits[i] = platform::FloatBits(values[i]);
        }
        Result(AsHost([&] { return entity_calls::SetParams(entity, bits); }));
    } else if (Is(step, "command") && count == 4) {
        int32_t values[3];
        if (!Ints(words + 1, 3, values)) {
            return false;
        }
        Result(AsHost([&] { return entity_calls::OnCommand(entity, values[0], values[1], values[2]); }));
    } else if (Is(step, "destroy") && count == 1) {
        AsHost([&] { entity_calls::Destroy(entity); });
        // Both pointers are cleared, so later entity steps are refused and `host_` keeps no
        // pointer to the destroyed entity.
        entity_ = nullptr;
        host_.entity = nullptr;
    } else {
        // An unknown step and a known one with the wrong number of words both end here.
        return false;
    }
    return true;
}
