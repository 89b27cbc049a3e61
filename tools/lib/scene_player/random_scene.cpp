#include "tools/lib/scene_player/random_scene.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "tools/lib/scene_player/simulator.h"
#include "tools/lib/scene_player/text_out.h"
#include "tools/lib/seeded_random/seeded_random.h"

namespace {

using Random = SeededRandom;

// The share of scenes, in hundredths, that end in a long play.
constexpr uint32_t kLongPlayPercent = 3;

uint32_t BitsOf(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The next float from `value` away from `centre`.
float Outward(float value, float centre) {
    return std::nextafter(
        value, value < centre ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity());
}

class SceneWriter {
public:
    SceneWriter(Random& random, TextOut& out) : r_(random), out_(out) {}

    void Hundredths(int32_t n) {
        if (n < 0) {
            out_.Char('-');
            n = -n;
        }
        out_.Int(n / 100).Char('.');
        out_.Char(static_cast<char>('0' + n / 10 % 10)).Char(static_cast<char>('0' + n % 10));
    }

    // A float: mostly an ordinary value within +-range, sometimes one of the awkward ones.
    void Float(int32_t range) {
        // clang-format off
        static const char* const kAwkward[] = {"nan", "-nan", "inf", "-inf", "0", "-0", "1e30", "-1e30", "1e-40",
                                               "0x00000001", "3e38", "0x7f7fffff", "1e-30"};
        // clang-format on
        if (r_.Chance(3)) {
            out_.Char(' ').Text(kAwkward[r_.Below(sizeof kAwkward / sizeof kAwkward[0])]);
            return;
        }
        out_.Char(' ');
        Hundredths(r_.Between(-range * 100, range * 100));
    }

    void Int(int32_t value) { out_.Char(' ').Int(value); }

    // A viewport: mostly ordinary, sometimes empty, inverted, odd or at the integer extremes.
    void Viewport() {
        out_.Text("camera viewport");
        const uint32_t kind = r_.Below(30);
        if (kind == 0) {
            Int(0), Int(0), Int(0), Int(0);
        } else if (kind == 1) {
            Int(0), Int(0), Int(r_.Between(-2000, -1)), Int(r_.Between(-2000, -1));
        } else if (kind == 2) {
            const int32_t extremes[] = {INT32_MIN, INT32_MAX, -1, 0, 1};
            for (int i = 0; i < 4; ++i) {
                Int(extremes[r_.Below(5)]);
            }
        } else if (kind < 6) {
            const int32_t left = r_.Between(-500, 500);
            const int32_t top = r_.Between(-500, 500);
            Int(left), Int(top), Int(left + r_.Between(1, 2001)), Int(top + r_.Between(1, 1501));
        } else if (kind < 11) {
            const random_scene::ScreenSize screen =
                random_scene::kScreens[r_.Below(sizeof random_scene::kScreens / sizeof random_scene::kScreens[0])];
            const int32_t left = r_.Chance(75) ? 0 : r_.Between(-4000, 4000);
            Int(left), Int(0), Int(left + screen.width), Int(screen.height);
        } else if (kind < 14) {
            Int(0), Int(0), Int(r_.Between(1, random_scene::kWidestViewport)),
                Int(r_.Between(1, random_scene::kTallestViewport));
        } else {
            Int(0), Int(0), Int(r_.Between(1, 2001)), Int(r_.Between(1, 1501));
        }
        out_.EndLine();
    }

    // A scale from kLeastScale to kMostScale, spread evenly over its decades: 1.00e-2 to
    // 9.99e2, written as a decimal so that every build reads the same float.
    void Zoom() {
        constexpr int32_t kFirstDecade = -2, kLastDecade = 2;
        static_assert(random_scene::kLeastScale == 1e-2f && random_scene::kMostScale == 1e3f);
        out_.Char(' ');
        Hundredths(r_.Between(100, 999));
        out_.Char('e').Int(r_.Between(kFirstDecade, kLastDecade));
    }

    void Camera() {
        out_.Text("camera position");
        Float(r_.Chance(90) ? 10 : 2000), Float(r_.Chance(90) ? 10 : 500), Float(r_.Chance(90) ? 10 : 2000);
        out_.EndLine();
        out_.Text("camera angles");
        const int32_t range = r_.Chance(85) ? 0 : 7;
        for (int i = 0; i < 3; ++i) {
            if (range == 0) {
                out_.Char(' ');
                Hundredths(r_.Between(-20, 20));
            } else {
                Float(range);
            }
        }
        out_.EndLine();
        Viewport();
        out_.Text("camera scale");
        if (r_.Chance(80)) {
            out_.Char(' ');
            Hundredths(r_.Between(50, 300));
        } else if (r_.Chance(50)) {
            Zoom();
        } else {
            Float(5);
        }
        out_.EndLine();
    }

    // Mostly in front of a camera near the origin, so that many frames see the light.
    void Light() {
        out_.Text("light");
        if (r_.Chance(75)) {
            const int32_t z = r_.Between(100, 200000);
            const int32_t spread = r_.Chance(50) ? z / 12 : z / 3;
            out_.Char(' ');
            Hundredths(r_.Between(-spread, spread));
            out_.Char(' ');
            Hundredths(r_.Chance(85) ? r_.Between(0, spread) : r_.Between(-z / 20, 0));
            out_.Char(' ');
            Hundredths(z);
        } else {
            Float(r_.Chance(50) ? 1000 : 1000000), Float(1000), Float(r_.Chance(50) ? 1000 : 1000000);
        }
        out_.EndLine();
    }

    void Ray() {
        static const char* const kResults[] = {"2", "1", "1.0000001", "0.5", "0", "nan", "inf", "-1", "1e30"};
        out_.Text("ray ").Text(kResults[r_.Below(sizeof kResults / sizeof kResults[0])]).EndLine();
    }

    // Time steps over the whole range of the message: none, one millisecond, around the full
    // fade's third of a second, a frame's worth, 200 ms to 100 s, the largest, anything.
    void TimeStep() {
        out_.Text("timestep ");
        const uint32_t kind = r_.Below(20);
        if (kind < 2) {
            out_.Unsigned(r_.Next());
        } else if (kind == 2) {
            out_.Unsigned(r_.Chance(50) ? 4294967295u : 0u);
        } else if (kind == 3) {
            out_.Unsigned(r_.Chance(50) ? 1u : 0u);
        } else if (kind == 4) {
            out_.Unsigned(static_cast<uint32_t>(r_.Between(330, 336)));
        } else if (kind < 8) {
            out_.Unsigned(static_cast<uint32_t>(r_.Between(200, 100000)));
        } else {
            out_.Unsigned(r_.Below(200));
        }
        out_.EndLine();
    }

    // A light exactly on an edge or a corner of the viewport, at its centre, or a float's step
    // outside an edge, seen from a camera that looks straight ahead so that the projection is
    // exact: depth D a power of two, focal length S times half the width with S a power of two,
    // and a height that is the width times a fraction of few bits. Sometimes the light is also
    // exactly on the horizon, or below it, or at the camera's depth, or behind it.
    void EdgeLight() {
        struct Size {
            int32_t width, height;
        };
        static const Size kSizes[] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1920, 1080}, {2, 2}, {16, 16}};
        static const float kScales[] = {0.5f, 1.0f, 2.0f};
        static const float kDepths[] = {1.0f, 4.0f, 64.0f, 1024.0f};
        const Size size = kSizes[r_.Below(sizeof kSizes / sizeof kSizes[0])];
        const float scale = kScales[r_.Below(3)];
        const float depth = kDepths[r_.Below(4)];
        const float halfWidth = depth / scale;
        const float halfHeight = halfWidth * static_cast<float>(size.height) / static_cast<float>(size.width);
        // -1, 0 or 1 of the half width and half height: edges, corners and the centre.
        const float across = static_cast<float>(r_.Between(-1, 1)) * halfWidth;
        const float up = static_cast<float>(r_.Between(-1, 1)) * halfHeight;
        const float heights[] = {1000.0f, halfHeight, 0.0f};
        const float cameraY = heights[r_.Below(3)];
        float light[3] = {across, cameraY + up, depth};
        if (r_.Chance(25)) {
            // A float's step beyond the edge it is on.
            const int axis = r_.Below(2) == 0 ? 0 : 1;
            light[axis] = Outward(light[axis], axis == 0 ? 0.0f : cameraY);
        }
        if (r_.Chance(10)) light[2] = r_.Chance(50) ? 0.0f : -depth;
        out_.Text("camera position 0 ").Hex(BitsOf(cameraY)).Text(" 0").EndLine();
        out_.Text("camera angles 0 0 0").EndLine();
        out_.Text("camera viewport 0 0 ").Int(size.width).Char(' ').Int(size.height).EndLine();
        out_.Text("camera scale ").Hex(BitsOf(scale)).EndLine();
        out_.Text("light");
        for (float coordinate : light) out_.Char(' ').Hex(BitsOf(coordinate));
        out_.EndLine();
    }

    // An entity that lives for thousands of frames, mostly with its light hidden (blocked, or
    // off screen), which a frame costs least: what goes wrong only after many frames shows.
    void LongPlay() {
        out_.Text(r_.Chance(50) ? "ray 0" : "light 0 -50 100").EndLine();
        out_.Text("render ").Int(r_.Between(500, 4000)).EndLine();
        out_.Text("ray 2").EndLine();
        out_.Text("light 10 20 1000").EndLine();
        out_.Text("render ").Int(r_.Between(1, 3)).EndLine();
    }

    void Host() {
        if (r_.Chance(3)) out_.Text("host renderer no").EndLine();
        if (r_.Chance(3)) out_.Text("host camera no").EndLine();
        if (r_.Chance(4)) out_.Text("host refuse-texture ").Int(r_.Between(0, 3)).EndLine();
        if (r_.Chance(20))
            out_.Text("host texture-base ").Int(r_.Between(-1, 3) == -1 ? 0 : r_.Between(0, 9999)).EndLine();
        if (r_.Chance(15)) out_.Text("host meteo ").Int(r_.Chance(50) ? -1 : static_cast<int32_t>(r_.Next())).EndLine();
        if (r_.Chance(15)) out_.Text("host model ").Int(static_cast<int32_t>(r_.Next())).EndLine();
        if (r_.Chance(10)) out_.Text("host draw-result ").Int(static_cast<int32_t>(r_.Next())).EndLine();
        const int32_t states[] = {27, 19, 20, 14, 28};
        for (int32_t state : states) {
            if (r_.Chance(20))
                out_.Text("state ").Int(state).Char(' ').Unsigned(r_.Below(3) == 0 ? r_.Next() : r_.Below(8)).EndLine();
        }
    }

    // Another of the entities alive at once, made and attached when it is not yet.
    void SwitchEntity() {
        const int32_t next = r_.Between(0, kEntities - 1);
        out_.Text("entity ").Int(next).EndLine();
        if (!alive_[next]) {
            Attach();
            alive_[next] = true;
            Light();
        }
    }

    // The entity attached again, as a host does when it reloads a level, after the host
    // switched it off, moved its light or changed the viewport: what the host set stays.
    void Reattach() {
        const uint32_t kind = r_.Below(3);
        if (kind == 0) {
            out_.Text("enable 0").EndLine();
        } else if (kind == 1) {
            Light();
        } else {
            Viewport();
        }
        out_.Text("init").EndLine();
        out_.Text("render ").Int(r_.Between(1, 3)).EndLine();
        if (kind == 0) out_.Text("enable 1").EndLine();
        out_.Text("render").EndLine();
    }

    // Every entity a scene may keep alive at once, each given a light of its own and drawn in
    // turn: a module that keeps its entities' state anywhere but in the entity shows here.
    void Crowd() {
        static_assert(random_scene::kLargestCrowd <= Simulator::kMostEntities);
        const int32_t size = r_.Chance(50) ? random_scene::kLargestCrowd : r_.Between(5, random_scene::kLargestCrowd);
        // A view in which every one of their lights is seen, each at a place of its own.
        out_.Text("camera position 0 0 0").EndLine();
        out_.Text("camera angles 0 0 0").EndLine();
        out_.Text("camera viewport 0 0 1920 1080").EndLine();
        out_.Text("camera scale 1").EndLine();
        out_.Text("ray 2").EndLine();
        for (int32_t e = 0; e < size; ++e) {
            out_.Text("entity ").Int(e).EndLine();
            if (!alive_[e]) {
                out_.Text("create").EndLine();
                out_.Text("init").EndLine();
                alive_[e] = true;
            }
            out_.Text("enable 1").EndLine();
            out_.Text("timestep 100").EndLine();
            out_.Text("light ").Int(e * 30 - 960).Text(" 300 1000").EndLine();
        }
        for (int32_t e = 0; e < size; ++e) {
            out_.Text("entity ").Int(e).EndLine();
            out_.Text("render").EndLine();
        }
    }

    void Attach() {
        out_.Text("create").EndLine();
        out_.Text(r_.Chance(3) ? "init null" : "init").EndLine();
    }

    void Steps() {
        const int32_t steps = r_.Between(1, 14);
        for (int32_t i = 0; i < steps; ++i) {
            const uint32_t kind = r_.Below(100);
            if (kind < 20) {
                Light();
            } else if (kind < 40) {
                out_.Text("render ").Int(r_.Between(1, 4)).EndLine();
            } else if (kind < 52) {
                TimeStep();
            } else if (kind < 62) {
                Ray();
            } else if (kind < 68) {
                // Three in four switch the flare on; the low byte decides.
                const uint32_t data[] = {0, 256, 1, 257, r_.Next() | 1u, 0xffffff01u, 2, 0x12345678u};
                out_.Text("enable ").Unsigned(data[r_.Below(8)]).EndLine();
            } else if (kind < 73) {
                Camera();
            } else if (kind < 76) {
                out_.Text("message ").Int(r_.Chance(50) ? r_.Between(0, 2000) : static_cast<int32_t>(r_.Next()));
                out_.Char(' ').Unsigned(r_.Next()).EndLine();
            } else if (kind < 78) {
                out_.Text("message null").EndLine();
            } else if (kind < 81) {
                out_.Text("param ").Int(r_.Between(-2, 7));
                Float(100);
                out_.EndLine();
            } else if (kind < 83) {
                out_.Text("params");
                for (int p = 0; p < 6; ++p) Float(100);
                out_.EndLine();
            } else if (kind < 85) {
                out_.Text("command ").Int(static_cast<int32_t>(r_.Next())).Char(' ').Int(r_.Between(-9, 9));
                out_.Char(' ').Int(r_.Between(-9, 9)).EndLine();
            } else if (kind < 87) {
                out_.Text("destroy").EndLine();
                Host();
                Attach();
            } else if (kind == 87) {
                EdgeLight();
                out_.Text("render ").Int(r_.Between(1, 3)).EndLine();
            } else if (kind < 90) {
                SwitchEntity();
            } else if (kind < 92) {
                const int32_t states[] = {27, 19, 20, 14, 28, 7};
                out_.Text("state ").Int(states[r_.Below(6)]).Char(' ').Unsigned(r_.Below(8)).EndLine();
            } else if (kind < 95) {
                Reattach();
            } else if (kind == 95) {
                Crowd();
            } else {
                out_.Text("render").EndLine();
            }
        }
    }

private:
    // The entity the scene starts with is entity 0.
    static constexpr int32_t kEntities = 4;
    bool alive_[random_scene::kLargestCrowd] = {true};
    Random& r_;
    TextOut& out_;
};

}  // namespace

size_t WriteRandomScene(uint32_t seed, char* buffer, size_t capacity) {
    static TextOut out;
    Random random(seed);
    SceneWriter scene(random, out);
    out.CaptureInto(buffer, capacity);
    out.Text("# random scene ").Unsigned(seed).EndLine();
    scene.Host();
    scene.Camera();
    scene.Attach();
    scene.Light();
    scene.TimeStep();
    scene.Steps();
    if (random.Chance(kLongPlayPercent)) scene.LongPlay();
    return out.Release();
}
