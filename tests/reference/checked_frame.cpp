/*
 * Turns one frame into a comparison of call texts. Taping doubles stand in the entity while the
 * module renders, and write each call down together with the real answer and the camera after it.
 * Replay doubles then stand in a copy of the entity while the plain form renders, and each call
 * there must produce the next text on the tape. Host and renderer doubles of a run share one tape
 * or one replay, so the order of calls between the two counts as well. The real host and renderer
 * hear the frame once; result, camera and fields are compared last.
 */
#include "tests/reference/checked_frame.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/maths.h"
#include "tests/reference/reference_render.h"
#include "tools/lib/host_doubles/noop_host.h"
#include "tools/lib/thread_state/host_mxcsr.h"

namespace {

// One call into the host or the renderer: its text holds every argument, floats by their bits.
// The host may move its camera during any call: the record as the call left it comes with it.
struct TapedCall {
    std::string text;
    // Holds RayTest's answer; calls that answer with an integer leave 0 here, and RayTest leaves 0
    // in intAnswer.
    float floatAnswer;
    int32_t intAnswer;
    uint32_t written;  // what GetRenderState wrote
    bool wrote;
    Camera cameraAfter;
};

std::string Hex(uint32_t bits) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", bits);
    return text;
}
std::string HexBits(float value) { return Hex(platform::FloatBits(value)); }
std::string Point(const float* p) { return "(" + HexBits(p[0]) + " " + HexBits(p[1]) + " " + HexBits(p[2]) + ")"; }

std::string DrawText(const ScreenVertex* v, int32_t texture) {
    std::string text = "DrawTriangle(texture " + std::to_string(texture);
    for (int i = 0; i < 3; ++i) {
        text += "; x " + HexBits(v[i].x) + " y " + HexBits(v[i].y) + " z " + HexBits(v[i].z) + " rhw " +
                HexBits(v[i].rhw) + " diffuse " + Hex(v[i].diffuse) + " specular " + Hex(v[i].specular) + " u " +
                HexBits(v[i].u) + " v " + HexBits(v[i].v);
    }
    return text + ")";
}
// The scratch and point addresses differ between the two runs, so the text keeps only what can be
// compared: whether a, b and c are one address, and whether a point was given at all.
std::string RayText(const float* from, const float* to, const float* a, const float* b, const float* c,
                    const float* point, int32_t zero, const int32_t* ids) {
    return "RayTest(from " + Point(from) + ", to " + Point(to) + (a == b && b == c ? ", one scratch" : ", three") +
           (point != nullptr ? ", point, " : ", no point, ") + std::to_string(zero) + ", ids " +
           std::to_string(ids[0]) + " " + std::to_string(ids[1]) + ")";
}
// The flag lies inside the entity, which is at another address in the copy. Its distance from the
// entity's start is the same in both, so that is written in place of the pointer.
std::string MessageText(int32_t code, int32_t target, int32_t zero, const char* format, const void* entity,
                        const int32_t* flag) {
    const long offset = reinterpret_cast<const char*>(flag) - static_cast<const char*>(entity);
    return "SendEntityMessage(" + std::to_string(code) + ", " + std::to_string(target) + ", " + std::to_string(zero) +
           ", \"" + format + "\", entity+" + std::to_string(offset) + " holding " + std::to_string(*flag) + ")";
}
// Compares the pointers, not the letters: "one text" means the caller passed the same pointer
// twice.
std::string LookupText(const char* name, const char* kind) {
    return "LookupId(\"" + std::string(name) + "\", \"" + kind + "\"" + (name == kind ? ", one text)" : ", two)");
}

struct Tape {
    const Camera* camera = nullptr;  // the host's, as the entity holds it
    Camera cameraAtStart = {};
    std::vector<TapedCall> calls;

    // Must run after the real call has returned, because it copies the camera as it stands at this
    // moment.
    void Add(std::string text, float floatAnswer, int32_t intAnswer, uint32_t written = 0, bool wrote = false) {
        calls.push_back(
            {std::move(text), floatAnswer, intAnswer, written, wrote, camera != nullptr ? *camera : Camera{}});
    }
};

// The taping doubles' own work runs under the default MXCSR, and the real host's under the one
// the module handed over.
template <typename Work>
auto AsHostCode(Work work) {
    // Lives until work has returned, so the setting covers the text building and has ended before
    // the real call that follows.
    const HostCodeMxcsr code;
    return work();
}

// Passes every call on to the real renderer and tapes it.
class TapingRenderer : public NoopRenderer {
public:
    TapingRenderer(Renderer& real, Tape& tape) : real_(real), tape_(tape) {}
    int32_t DrawTriangle(const ScreenVertex* v, int32_t texture) override {
        // The text is made before the real call, which may change what the pointers lead to; the
        // answer can only be added afterwards.
        const std::string text = AsHostCode([&] { return DrawText(v, texture); });
        const int32_t answer = real_.DrawTriangle(v, texture);
        AsHostCode([&] { tape_.Add(text, 0.0f, answer); });
        return answer;
    }
    int32_t SetRenderState(int32_t state, uint32_t value) override {
        const int32_t answer = real_.SetRenderState(state, value);
        tape_.Add("SetRenderState(" + std::to_string(state) + ", " + std::to_string(value) + ")", 0.0f, answer);
        return answer;
    }
    int32_t GetRenderState(int32_t state, uint32_t* value) override {
        // Kept because the call may overwrite it: the text shows what the variable held on entry,
        // and the tape stores separately what it holds on return.
        const uint32_t before = *value;
        const int32_t answer = real_.GetRenderState(state, value);
        tape_.Add("GetRenderState(" + std::to_string(state) + ", holding " + Hex(before) + ")", 0.0f, answer, *value,
                  true);
        return answer;
    }
    float RayTest(const float* from, const float* to, float* a, float* b, float* c, float* point, int32_t zero,
                  const int32_t* ids) override {
        const std::string text = AsHostCode([&] { return RayText(from, to, a, b, c, point, zero, ids); });
        const float answer = real_.RayTest(from, to, a, b, c, point, zero, ids);
        AsHostCode([&] { tape_.Add(text, answer, 0); });
        return answer;
    }

private:
    Renderer& real_;
    Tape& tape_;
};

class TapingHost : public NoopHost {
public:
    TapingHost(Host& real, Tape& tape, const void* entity)
        : NoopHost(nullptr, nullptr), real_(real), tape_(tape), entity_(entity) {}
    int32_t LookupId(const char* name, const char* kind) override {
        const int32_t answer = real_.LookupId(name, kind);
        AsHostCode([&] { tape_.Add(LookupText(name, kind), 0.0f, answer); });
        return answer;
    }
    int32_t SendFlag(int32_t code, int32_t target, int32_t zero, const char* format, const int32_t* flag) override {
        // Reads the flag before the message goes out, so a host that writes to it while answering
        // does not alter the taped argument.
        const std::string text = AsHostCode([&] { return MessageText(code, target, zero, format, entity_, flag); });
        const int32_t answer = real_.SendEntityMessage(code, target, zero, format, flag);
        AsHostCode([&] { tape_.Add(text, 0.0f, answer); });
        return answer;
    }

private:
    Host& real_;
    Tape& tape_;
    const void* entity_;
};

// Holds each call to the tape, in order, and answers as the real host answered the module, with
// the camera as each call left it.
class Replay {
public:
    // The module's frame has already run on this camera record, so it is wound back to where that
    // frame began. A null camera leaves the record alone.
    Replay(const Tape& tape, Camera* camera) : tape_(tape), camera_(camera) {
        if (camera_ != nullptr) *camera_ = tape_.cameraAtStart;
    }
    // Gives the taped call to answer from, or null once the runs have parted. The first difference
    // stays: later calls get null, neither move the camera nor advance the tape, and the doubles
    // answer 0 so that the plain form can run to its end.
    const TapedCall* Next(const std::string& text) {
        if (!difference.empty()) return nullptr;
        if (next_ >= tape_.calls.size()) {
            difference =
                "call " + std::to_string(next_) + ": the plain form made " + text + ", the module nothing more";
            return nullptr;
        }
        // The index moves on before the texts are compared, hence next_ - 1 in the message. Calls
        // count from 0: a mismatch in the second call leaves next_ at 2 and reports call 1.
        const TapedCall& taped = tape_.calls[next_++];
        if (taped.text != text) {
            difference =
                "call " + std::to_string(next_ - 1) + ": the module made " + taped.text + ", the plain form " + text;
            return nullptr;
        }
        if (camera_ != nullptr) *camera_ = taped.cameraAfter;
        return &taped;
    }
    // Catches a plain form that stopped early, which Next cannot notice since it is not called
    // again.
    bool Finished() const { return next_ == tape_.calls.size(); }

    std::string difference;

private:
    const Tape& tape_;
    Camera* camera_;
    size_t next_ = 0;
};

class ReplayRenderer : public NoopRenderer {
public:
    explicit ReplayRenderer(Replay& replay) : replay_(replay) {}
    int32_t DrawTriangle(const ScreenVertex* v, int32_t texture) override { return Int(DrawText(v, texture)); }
    int32_t SetRenderState(int32_t state, uint32_t value) override {
        return Int("SetRenderState(" + std::to_string(state) + ", " + std::to_string(value) + ")");
    }
    int32_t GetRenderState(int32_t state, uint32_t* value) override {
        // The text has to be built before *value is overwritten below, as it includes what the
        // variable held on entry.
        const TapedCall* taped =
            replay_.Next("GetRenderState(" + std::to_string(state) + ", holding " + Hex(*value) + ")");
        if (taped == nullptr) return 0;
        if (taped->wrote) *value = taped->written;
        return taped->intAnswer;
    }
    float RayTest(const float* from, const float* to, float* a, float* b, float* c, float* point, int32_t zero,
                  const int32_t* ids) override {
        const TapedCall* taped = replay_.Next(RayText(from, to, a, b, c, point, zero, ids));
        return taped != nullptr ? taped->floatAnswer : 0.0f;
    }

private:
    int32_t Int(const std::string& text) {
        const TapedCall* taped = replay_.Next(text);
        return taped != nullptr ? taped->intAnswer : 0;
    }
    Replay& replay_;
};

class ReplayHost : public NoopHost {
public:
    ReplayHost(Replay& replay, const void* entity) : NoopHost(nullptr, nullptr), replay_(replay), entity_(entity) {}
    int32_t LookupId(const char* name, const char* kind) override {
        const TapedCall* taped = replay_.Next(LookupText(name, kind));
        return taped != nullptr ? taped->intAnswer : 0;
    }
    int32_t SendFlag(int32_t code, int32_t target, int32_t zero, const char* format, const int32_t* flag) override {
        const TapedCall* taped = replay_.Next(MessageText(code, target, zero, format, entity_, flag));
        return taped != nullptr ? taped->intAnswer : 0;
    }

private:
    Replay& replay_;
    const void* entity_;
};

// Takes the module's floats as a and the plain form's as b, and compares bits: equal NaNs pass,
// while 0.0f against -0.0f is a difference.
std::string SameFloats(const char* name, const float* a, const float* b, int count) {
    for (int i = 0; i < count; ++i) {
        if (std::memcmp(&a[i], &b[i], sizeof a[i]) != 0) {
            return std::string(name) + "[" + std::to_string(i) + "]: the module left " + HexBits(a[i]) +
                   ", the plain form " + HexBits(b[i]);
        }
    }
    return "";
}

}  // namespace

std::string CheckFrameAgainstReference(LensFlare& flare, int32_t& result) {
    // Copied before the module renders, so both forms start from the same fields.
    LensFlare plain = flare;
    Tape tape;
    tape.camera = flare.camera;
    if (flare.camera != nullptr) tape.cameraAtStart = *flare.camera;
    Host* host = flare.host;
    Renderer* renderer = flare.renderer;
    if (host != nullptr && renderer != nullptr) {
        TapingHost tapingHost(*host, tape, &flare);
        TapingRenderer tapingRenderer(*renderer, tape);
        flare.host = &tapingHost;
        flare.renderer = &tapingRenderer;
        result = flare.Render(0, 0);
        // The taping doubles die with this block, so the entity must have its own pointers back
        // before it ends.
        flare.host = host;
        flare.renderer = renderer;
    } else {
        result = flare.Render(0, 0);
    }

    // The rest is the host's own work, under the default MXCSR.
    const HostCodeMxcsr code;
    // The camera ends as the module's frame left it.
    const Camera cameraAtEnd = flare.camera != nullptr ? *flare.camera : Camera{};
    // Has to come after cameraAtEnd is saved, because the constructor overwrites the camera.
    // Without a host or a renderer nothing was taped, and the null passed here keeps the replay
    // away from the camera.
    Replay replay(tape, host != nullptr && renderer != nullptr ? plain.camera : nullptr);
    // Given the copy's address, as the taping host was given the original's, so that flag offsets
    // agree.
    ReplayHost replayHost(replay, &plain);
    ReplayRenderer replayRenderer(replay);
    if (host != nullptr && renderer != nullptr) {
        plain.host = &replayHost;
        plain.renderer = &replayRenderer;
    }
    const int32_t plainResult = ReferenceRender(plain);
    // Reaches what the calls cannot show, such as a camera changed by one of the forms itself. An
    // earlier difference in the calls is kept in preference.
    if (plain.camera != nullptr && std::memcmp(plain.camera, &cameraAtEnd, sizeof cameraAtEnd) != 0) {
        if (replay.difference.empty()) replay.difference = "the camera did not end as the module's frame left it";
    }
    // Calls are judged before result and fields, since a frame that parted in its calls was
    // answered with zeros from there on and its later values mean nothing.
    if (!replay.difference.empty()) return replay.difference;
    if (!replay.Finished()) return "the module made calls that the plain form did not make";
    if (plainResult != result) {
        return "Render answered " + std::to_string(result) + ", the plain form " + std::to_string(plainResult);
    }
    if (plain.sunVisible != flare.sunVisible) return "sunVisible differs";
    // All five comparisons are made before the loop starts; the first one in this order that found
    // a difference is returned.
    for (const std::string& fault :
         {SameFloats("fade", &flare.fade, &plain.fade, 1), SameFloats("alpha", &flare.alpha, &plain.alpha, 1),
          SameFloats("lastScreenPosition", flare.lastScreenPosition, plain.lastScreenPosition, 2),
          SameFloats("screenCentre", flare.screenCentre, plain.screenCentre, 2),
          SameFloats("axis", flare.axis, plain.axis, 2)}) {
        if (!fault.empty()) return fault;
    }
    return "";
}
