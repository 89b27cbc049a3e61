// Feeds every operation of the entity's table, in any order and with any values, to entities
// attached to a host and renderer that answer anything, and checks after each operation what
// must hold whatever the input. Any failed check, and any sanitizer report, ends the run.
//
// usage: fuzz_driver [SEED [OPERATIONS]]

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "flare/factory.h"
#include "flare/lens_flare.h"
#include "host/message.h"
#include "platform/maths.h"
#include "platform/native/heap_control.h"
#include "tests/reference/checked_frame.h"
#include "tools/lib/host_doubles/noop_host.h"
#include "tools/lib/seeded_random/seeded_random.h"
#include "tools/lib/thread_state/host_mxcsr.h"
#include "tools/lib/thread_state/x87_control_word.h"

namespace {

// The shared generator, with the values the fuzz driver feeds the entity.
class Random : public SeededRandom {
public:
    // Folds both halves of the seed into 32 bits, so the high half counts too. Different seeds can
    // share a run: 0 and 0x100000001 both fold to 0.
    explicit Random(uint64_t seed) : SeededRandom(static_cast<uint32_t>(seed ^ (seed >> 32))) {}

    // Picks one of four sources evenly: the table, any bit pattern, thousandths across the int32
    // range, or a whole number from -2000 to 1999.
    float AnyFloat() {
        // The last two entries are the floats nearest to int32 on its outside: 2147483648 is one
        // past INT32_MAX, and -2147483904 is the first float below INT32_MIN, floats being 256
        // apart there.
        static const float kAwkward[] = {std::numeric_limits<float>::quiet_NaN(),
                                         -std::numeric_limits<float>::quiet_NaN(),
                                         std::numeric_limits<float>::infinity(),
                                         -std::numeric_limits<float>::infinity(),
                                         std::numeric_limits<float>::denorm_min(),
                                         -std::numeric_limits<float>::denorm_min(),
                                         std::numeric_limits<float>::min(),
                                         std::numeric_limits<float>::max(),
                                         -std::numeric_limits<float>::max(),
                                         0.0f,
                                         -0.0f,
                                         1.0f,
                                         1.0000001f,
                                         0.99999994f,
                                         1e30f,
                                         -1e30f,
                                         2147483648.0f,
                                         -2147483904.0f};
        switch (Below(4)) {
            case 0: return kAwkward[Below(sizeof kAwkward / sizeof kAwkward[0])];
            case 1: return platform::BitsAsFloat(Next());
            case 2: return static_cast<float>(static_cast<int32_t>(Next())) / 1000.0f;
            default: return static_cast<float>(static_cast<int32_t>(Below(4000)) - 2000);
        }
    }

    // Gives a table value 40 times in 100, a number from -1000 to 1999 another 30, and any 32 bits
    // for the rest.
    int32_t AnyInt() {
        static const int32_t kAwkward[] = {INT32_MIN, INT32_MAX, INT32_MIN + 1, INT32_MAX - 1, -1, 0, 1, 640, 480};
        if (Chance(40)) return kAwkward[Below(sizeof kAwkward / sizeof kAwkward[0])];
        if (Chance(50)) return static_cast<int32_t>(Below(3000)) - 1000;
        return static_cast<int32_t>(Next());
    }
};

// Prints the seed and the operation's index before aborting. The choices all come from one
// generator, so the same build given that seed walks the same path to the failure.
[[noreturn]] void Fail(uint64_t seed, uint64_t operation, const char* what) {
    std::fprintf(stderr, "fuzz_driver: seed %" PRIu64 ", operation %" PRIu64 ": %s\n", seed, operation, what);
    std::abort();
}

// The MXCSR the host thread holds around the current frame, and how many callbacks found
// another one. Outside frames the driver's own arithmetic raises flags, and nothing is checked.
constexpr uint32_t kUnchecked = ~0u;
// Holds a real value only while a frame runs. The random values a frame may hold are at most
// 0xffff, so they can't be mistaken for kUnchecked.
uint32_t hostMxcsr = kUnchecked;
int64_t foreignMxcsrs = 0;

// Opens every callback: the host's own code runs under the default MXCSR, and counts a call
// into it that did not come with the host's.
class HostCode {
public:
    // code_ is a member, so it is built before this body runs, and given() tells what the call
    // arrived with. A mismatch is only counted here; main reports it after the frame, where the
    // seed and operation are known.
    HostCode() {
        if (hostMxcsr != kUnchecked && code_.given() != hostMxcsr) ++foreignMxcsrs;
    }

private:
    HostCodeMxcsr code_;
};

void ScrambleCamera(Random& r, Camera& camera);

// A renderer that answers anything and keeps count of what it was asked. Now and then it moves
// the host's camera, viewport and all, in the middle of a frame, as a host may.
class AnyRenderer : public NoopRenderer {
public:
    explicit AnyRenderer(Random& random) : random_(random) {}
    // At 2 in 100 for each call, the 34 triangles of a drawn frame alone move the camera in about
    // half of such frames. A frame therefore can't count on reading the same camera twice.
    void MayMoveTheCamera() {
        if (camera != nullptr && random_.Chance(2)) ScrambleCamera(random_, *camera);
    }
    int32_t LoadTexture(const char* name) override {
        const HostCode hostCode;
        // Taking the length also reads the name up to its terminator, so a bad pointer shows up
        // here as well as a wrong length.
        if (std::strlen(name) != 13) ++badCalls;
        return random_.Chance(90) ? static_cast<int32_t>(random_.Below(1000)) : random_.AnyInt();
    }
    int32_t DrawTriangle(const ScreenVertex* v, int32_t) override {
        const HostCode hostCode;
        ++triangles;
        MayMoveTheCamera();
        // Read every field, as a renderer would.
        float sum = 0.0f;
        for (int i = 0; i < 3; ++i) sum += v[i].x + v[i].y + v[i].z + v[i].rhw + v[i].u + v[i].v;
        // Only a NaN differs from itself. Counting that outcome gives the reads above a use.
        touched += sum != sum ? 1 : 0;
        return random_.AnyInt();
    }
    int32_t SetRenderState(int32_t state, uint32_t value) override {
        const HostCode hostCode;
        MayMoveTheCamera();
        // The mask keeps any state number inside the 64 slots. The five states main compares are
        // below 64, so each has a slot of its own among them.
        states[state & 63] = value;
        return random_.AnyInt();
    }
    int32_t GetRenderState(int32_t state, uint32_t* value) override {
        const HostCode hostCode;
        *value = states[state & 63];
        // The value is written whatever the answer says, so a frame can put back what it read even
        // when this returns an odd number.
        return random_.AnyInt();
    }
    float RayTest(const float* from, const float* to, float* a, float* b, float* c, float* point, int32_t,
                  const int32_t* ids) override {
        const HostCode hostCode;
        ++rayTests;
        MayMoveTheCamera();
        if (from[0] != from[0] && to[0] != to[0] && ids[1] != -1) ++badCalls;
        *a = *b = *c = random_.AnyFloat();
        // All six output floats get written, NaN and infinities included, so the caller must pass
        // real storage for each pointer and room for three floats at point.
        point[0] = point[1] = point[2] = random_.AnyFloat();
        return random_.Chance(70) ? 2.0f : random_.AnyFloat();
    }

    Camera* camera = nullptr;  // the host's, which it may move during a call
    uint32_t states[64] = {};
    int64_t triangles = 0;
    int64_t rayTests = 0;
    int64_t badCalls = 0;
    int64_t touched = 0;

private:
    Random& random_;
};

// A host that may fail at each step of the attach and answers anything else.
class AnyHost : public NoopHost {
public:
    AnyHost(Random& random, AnyRenderer& renderer, Camera& camera)
        : NoopHost(&renderer, &camera), random_(random), anyRenderer_(renderer) {}
    int32_t LookupId(const char*, const char*) override {
        const HostCode hostCode;
        ++lookups;
        return random_.AnyInt();
    }
    int32_t FindEntity(const char*, int32_t) override {
        const HostCode hostCode;
        return random_.Chance(30) ? -1 : random_.AnyInt();
    }
    // A wrong code is added to the renderer's badCalls, so main has one count to test for host and
    // renderer alike.
    int32_t SendFlag(int32_t code, int32_t, int32_t, const char*, const int32_t*) override {
        const HostCode hostCode;
        ++messages;
        if (code != MSG_SUN_VISIBLE) ++anyRenderer_.badCalls;
        return random_.AnyInt();
    }
    // Any 32 bits serve as the address. The module may hand it on, as to GetRenderer, which
    // ignores it here, but must not read through it.
    void* GetSubsystem(int32_t) override {
        const HostCode hostCode;
        return reinterpret_cast<void*>(static_cast<uintptr_t>(random_.Next()));
    }
    Renderer* GetRenderer(void*) override {
        const HostCode hostCode;
        return random_.Chance(10) ? nullptr : renderer_;
    }
    Camera* GetCamera(int32_t) override {
        const HostCode hostCode;
        return random_.Chance(10) ? nullptr : camera_;
    }

    int64_t lookups = 0;
    int64_t messages = 0;

private:
    Random& random_;
    AnyRenderer& anyRenderer_;  // the base's renderer, with its counts
};

// Sets a tame camera 60 times in 100, so that enough frames draw, and otherwise mixes ordinary
// values with arbitrary ones field by field.
void ScrambleCamera(Random& r, Camera& camera) {
    if (r.Chance(60)) {
        // A camera near the origin looking along +z at the lights the messages place there.
        for (float& p : camera.position) p = static_cast<float>(r.Below(20)) - 10.0f;
        // Pitch runs from -0.14 to 0.058, while yaw and roll run evenly about zero, from -0.1 to
        // 0.098.
        camera.pitch = (static_cast<float>(r.Below(100)) - 70.0f) / 500.0f;
        camera.yaw = (static_cast<float>(r.Below(100)) - 50.0f) / 500.0f;
        camera.roll = (static_cast<float>(r.Below(100)) - 50.0f) / 500.0f;
        // The viewport is always 640 by 480 here but starts anywhere from 0 to 99, so layout that
        // forgets to add the left and top edges is exercised.
        camera.viewportLeft = camera.viewportTop = static_cast<int32_t>(r.Below(100));
        camera.viewportRight = camera.viewportLeft + 640;
        camera.viewportBottom = camera.viewportTop + 480;
        camera.projectionScale = 1.0f;
        return;
    }
    for (float& p : camera.position) p = r.Chance(80) ? static_cast<float>(r.Below(200)) - 100.0f : r.AnyFloat();
    camera.pitch = r.Chance(70) ? (static_cast<float>(r.Below(100)) - 50.0f) / 100.0f : r.AnyFloat();
    camera.yaw = r.Chance(70) ? (static_cast<float>(r.Below(100)) - 50.0f) / 100.0f : r.AnyFloat();
    camera.roll = r.Chance(70) ? 0.0f : r.AnyFloat();
    if (r.Chance(70)) {
        camera.viewportLeft = camera.viewportTop = 0;
        // Adding 1 keeps the width and height at least 1, so this branch never gives an empty
        // viewport.
        camera.viewportRight = static_cast<int32_t>(r.Below(2000)) + 1;
        camera.viewportBottom = static_cast<int32_t>(r.Below(1500)) + 1;
    } else {
        // Four separate draws can give an inverted or empty rectangle, or one whose width doesn't
        // fit an int32, such as from INT32_MIN to INT32_MAX.
        camera.viewportLeft = r.AnyInt();
        camera.viewportTop = r.AnyInt();
        camera.viewportRight = r.AnyInt();
        camera.viewportBottom = r.AnyInt();
    }
    camera.projectionScale = r.Chance(80) ? 1.0f + static_cast<float>(r.Below(200)) / 100.0f : r.AnyFloat();
}

}  // namespace

int main(int argc, char** argv) {
    // Text that isn't a number reads as 0. With 0 operations the loop is skipped and the closing
    // checks pass on zero counts.
    const uint64_t seed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1;
    const uint64_t operations = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1000000;
    Random r(seed);
    Camera camera = {};
    AnyRenderer renderer(r);
    AnyHost host(r, renderer, camera);
    renderer.camera = &camera;
    ScrambleCamera(r, camera);

    constexpr int kEntities = 3;
    // The entities share one host and renderer, so the counters below run across all of them and
    // each check works on the difference made by a single operation.
    Entity* entities[kEntities] = {};
    const int32_t liveAtStart = platform::LiveAllocations();
    // The light block sits at any alignment inside this storage.
    unsigned char lightStorage[4 * sizeof(float) + 3] = {};
    int64_t framesReached = 0, framesDrawn = 0;

    for (uint64_t op = 0; op < operations; ++op) {
        const int which = static_cast<int>(r.Below(kEntities));
        Entity*& entity = entities[which];
        if (entity == nullptr) {
            // One creation in twenty meets a failing allocation. If that leaves the slot null, a
            // later operation tries again. The limit is lifted straight afterwards, so it touches
            // nothing but CreateEntity.
            platform::FailAllocationsAfter(r.Chance(5) ? 0 : -1);
            entity = CreateEntity(nullptr);
            platform::FailAllocationsAfter(-1);
            continue;
        }
        LensFlare* flare = static_cast<LensFlare*>(entity);
        // Texture loads, entity searches and render state calls are not part of this sum, so the
        // checks on it say nothing about them.
        const int64_t callsBefore = host.lookups + host.messages + renderer.triangles + renderer.rayTests;
        const uint32_t statesBefore[5] = {renderer.states[27], renderer.states[19], renderer.states[20],
                                          renderer.states[14], renderer.states[28]};
        const int64_t trianglesBefore = renderer.triangles, raysBefore = renderer.rayTests;
        const int64_t lookupsBefore = host.lookups;
        // Shares in 100: 30 frames, 8 attaches, 12 light messages, 6 enables, 6 other messages, 8
        // time steps, 6 single parameters, 4 parameter sets, 4 commands, 10 camera and state
        // changes, 6 deletions.
        const uint32_t kind = r.Below(100);
        if (kind < 30) {
            // Read before the frame, because the check below is about what the entity was when the
            // frame began.
            const bool enabled = flare->enabled;
            // Any precision and rounding the host thread's x87 control word may hold; the
            // exceptions stay masked, as a Direct3D device leaves them.
            const uint16_t controlWord = r.Chance(30) ? static_cast<uint16_t>(0x7f | (r.Next() & 0xf00)) : 0;
            const uint16_t callerWord = X87ControlWord();
            // 0 stands for leaving the word alone. A drawn word is never 0, since its low seven
            // bits are set.
            if (controlWord != 0) SetX87ControlWord(controlWord);
            // And any MXCSR: masks, flush-to-zero, denormals-are-zero, rounding and flags.
            const uint32_t heldMxcsr = r.Chance(30) ? r.Next() & 0xffffu : platform::kModuleMxcsr;
            int32_t result;
            uint32_t mxcsrOnReturn;
            {
                // The held value may have exceptions unmasked, so floating-point work added to
                // this block could trap. Keep it to the frame itself.
                ScopedMxcsr thread(heldMxcsr);
                hostMxcsr = heldMxcsr;
                // The frame, held to the plain form call by call.
                const std::string difference = CheckFrameAgainstReference(*flare, result);
                if (!difference.empty()) Fail(seed, op, ("the frame parts from the plain form: " + difference).c_str());
                // Must be read inside the block: once the scope ends, the driver's own MXCSR is
                // back and a change made by the frame can't be seen.
                mxcsrOnReturn = platform::ReadMxcsr();
                hostMxcsr = kUnchecked;
            }
            // Back to the driver's own precision and rounding before its next arithmetic.
            SetX87ControlWord(callerWord);
            // The whole register is compared, so even a sticky exception flag left behind by the
            // frame counts as a change.
            if (mxcsrOnReturn != heldMxcsr) Fail(seed, op, "Render changed the host's MXCSR");
            if (foreignMxcsrs != 0) Fail(seed, op, "a call into the host came without the host's MXCSR");
            const int64_t calls = host.lookups + host.messages + renderer.triangles + renderer.rayTests - callsBefore;
            if (result != 0 && result != 1) Fail(seed, op, "Render answered neither 0 nor 1");
            // Together with the next check this means a disabled entity must answer 0: answering 1
            // calls for one LookupId, which is a counted call.
            if ((!enabled || result == 0) && calls != 0) Fail(seed, op, "a frame that did nothing made calls");
            if (result == 1 && host.lookups - lookupsBefore != 1) Fail(seed, op, "not one LookupId a frame");
            if (renderer.rayTests - raysBefore > 1) Fail(seed, op, "more than one RayTest a frame");
            const int64_t drawn = renderer.triangles - trianglesBefore;
            framesReached += result;
            // The run fails at its end if fewer than a tenth of the frames that answered 1 drew:
            // 1000 such frames need at least 100 drawn.
            framesDrawn += drawn != 0 ? 1 : 0;
            // Drawing is all or nothing: a frame cut short after, say, 20 triangles fails.
            if (drawn != 0 && drawn != 34) Fail(seed, op, "a drawn frame of other than 34 triangles");
            // Written as a negated range so that NaN, for which both comparisons are false, fails
            // too.
            if (!(flare->fade >= 0.0f && flare->fade <= 1.0f)) Fail(seed, op, "fade outside 0 to 1");
            if (flare->sunVisible != 0 && flare->sunVisible != 1) Fail(seed, op, "sunVisible neither 0 nor 1");
            const uint32_t statesAfter[5] = {renderer.states[27], renderer.states[19], renderer.states[20],
                                             renderer.states[14], renderer.states[28]};
            // The camera moves during callbacks, but the states change there only through
            // SetRenderState, so a difference comes from the frame's own calls.
            if (std::memcmp(statesBefore, statesAfter, sizeof statesAfter) != 0) {
                Fail(seed, op, "render states not put back");
            }
        } else if (kind < 38) {
            // Nothing asks whether the entity is attached already, so Init is also repeated on a
            // live one, and now and then given no host at all.
            const int32_t result = entity->Init(r.Chance(5) ? nullptr : &host);
            if (result != 0 && result != 1) Fail(seed, op, "Init answered neither 0 nor 1");
        } else if (kind < 50) {
            // Word 0 is not part of the position: the three words after it are what the entity
            // must take.
            float lightBlock[4] = {};
            if (r.Chance(85)) {
                // In front of a camera near the origin, where frames see it.
                const float z = 100.0f + static_cast<float>(r.Below(5000));
                // With z at 1000, word 1 falls between -300 and 299.4 and word 2 between 0 and
                // 299.7, so the light stays within a cone ahead of the tame camera.
                lightBlock[1] = (static_cast<float>(r.Below(1000)) / 1000.0f - 0.5f) * z * 0.6f;
                lightBlock[2] = static_cast<float>(r.Below(1000)) / 1000.0f * z * 0.3f;
                lightBlock[3] = z;
                if (r.Chance(20)) {
                    // Far or near along the same direction.
                    const float scale = r.Chance(50) ? 1e30f / z : 1e-30f;
                    // All three words scale together, so the direction holds. A z of 1000 becomes
                    // 1e30 or 1e-27, whose squares overflow a float or vanish to 0.
                    for (int i = 1; i < 4; ++i) lightBlock[i] *= scale;
                }
            } else {
                for (float& word : lightBlock) word = r.AnyFloat();
            }
            // The offset is 0 to 3 bytes, which is what the three spare bytes of the storage are
            // for. The block is copied in as bytes because the place may not be aligned for a
            // float.
            unsigned char* block = lightStorage + r.Below(4);
            std::memcpy(block, lightBlock, sizeof lightBlock);
            // Addresses in the lowest 64 KiB are never mapped: the message must not read them.
            const bool unmapped = r.Chance(15);
            const uint32_t data =
                unmapped ? r.Below(0x10000) : static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block));
            float before[3];
            // Positions are saved and compared as bytes, since a NaN would differ from itself
            // under a float comparison.
            std::memcpy(before, flare->lightPosition, sizeof before);
            Message message = {r.AnyInt(), MSG_LIGHT_POSITION, r.AnyInt(), r.AnyInt(), data};
            const int32_t result = entity->OnMessage(&message);
            if (unmapped && (result != 0 || std::memcmp(before, flare->lightPosition, sizeof before) != 0)) {
                Fail(seed, op, "a light message at an unmapped address was taken");
            }
            if (!unmapped && (result != 1 || std::memcmp(lightBlock + 1, flare->lightPosition, sizeof before) != 0)) {
                Fail(seed, op, "the light position was not taken");
            }
        } else if (kind < 56) {
            Message message = {r.AnyInt(), MSG_ENABLE, r.AnyInt(), r.AnyInt(), r.Next()};
            entity->OnMessage(&message);
            // Only the low byte decides: 0x100 must switch the entity off and 0x101 must switch it
            // on.
            if (flare->enabled != ((message.data & 0xffu) != 0)) Fail(seed, op, "enable not by the low byte");
        } else if (kind < 62) {
            int32_t code = r.AnyInt();
            // The data below is a random number, which the light message would take as an address
            // to read from, so that code is swapped for a harmless one.
            if (code == MSG_LIGHT_POSITION) code = MSG_ENABLE;
            Message message = {r.AnyInt(), code, r.AnyInt(), r.AnyInt(), r.Next()};
            if (entity->OnMessage(r.Chance(10) ? nullptr : &message) == 0) Fail(seed, op, "OnMessage answered 0");
        } else if (kind < 70) {
            const uint32_t ms = r.Chance(20) ? r.Next() : r.Below(200);
            // The negated comparison catches a NaN time step along with a negative one.
            if (entity->SetTimeStep(ms) != 1 || !(flare->timeStep >= 0.0f)) Fail(seed, op, "bad time step");
        } else if (kind < 76) {
            // Half the draws fall from -1 to 6, which covers the valid 0 to 5 and the first index
            // past each end.
            const int32_t index = r.Chance(50) ? static_cast<int32_t>(r.Below(8)) - 1 : r.AnyInt();
            const int32_t result = entity->SetParam(index, r.AnyFloat());
            if (result != (index >= 0 && index < 6 ? 1 : 0)) Fail(seed, op, "SetParam's answer");
        } else if (kind < 80) {
            // There is no answer to check; later frames run with whatever these words set. C++
            // leaves the order of draws in an argument list open, so another compiler may replay a
            // seed differently.
            entity->SetParams(r.Next(), r.Next(), r.Next(), r.Next(), r.Next(), r.Next());
        } else if (kind < 84) {
            if (entity->OnCommand(r.AnyInt(), r.AnyInt(), r.AnyInt()) != 0) Fail(seed, op, "a command was answered");
            entity->Operation2(r.AnyInt());
            entity->Operation7(r.AnyInt());
            entity->Operation8(r.AnyInt(), r.AnyInt());
            entity->Operation9(r.AnyInt());
            entity->Operation10(r.AnyInt(), r.AnyInt());
            if (entity->GetMessageMap() != nullptr || entity->GetCommandMap() != nullptr) Fail(seed, op, "a map");
        } else if (kind < 94) {
            ScrambleCamera(r, camera);
            // Half the states get a small value from 0 to 7 and the rest any 32 bits, so putting
            // states back is tested against varied starting values.
            for (uint32_t& state : renderer.states) state = r.Chance(50) ? r.Below(8) : r.Next();
        } else {
            // The slot is cleared so that a later operation creates a new entity in it. Deletion
            // may come at any point, attached or not.
            delete entity;
            entity = nullptr;
        }
        if (renderer.badCalls != 0) Fail(seed, op, "the module called the host or renderer wrongly");
    }
    // Slots may be null here, and deleting null does nothing. All must be gone before the count
    // below is compared with the one taken at the start.
    for (Entity*& entity : entities) {
        delete entity;
        entity = nullptr;
    }
    if (platform::LiveAllocations() != liveAtStart) Fail(seed, operations, "entities left on the heap");
    // Clipping and layout only meet extreme values on frames that draw.
    if (framesDrawn * 10 < framesReached) Fail(seed, operations, "fewer than one frame in ten drawn");
    std::printf("fuzz_driver: seed %" PRIu64 ", %" PRIu64 " operations, %" PRId64 " of %" PRId64
                " frames drawn, %" PRId64 " ray tests: no fault\n",
                seed, operations, framesDrawn, framesReached, renderer.rayTests);
    return 0;
}
