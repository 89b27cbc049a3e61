/*
 * Writes a random but repeatable scene in the step language the simulator plays. WriteRandomScene
 * seeds the generator and calls SceneWriter's parts in a fixed order: host settings, camera,
 * create and init, a light, a time step, then a run of mixed steps. All choices draw from that one
 * generator, so adding, dropping or reordering a draw changes what follows it for the same seed.
 */
#include "tools/scene_player/random_scene.h"

#include "tools/host_doubles/seeded_random.h"
#include "tools/scene_player/text_out.h"

namespace {

using Random = SeededRandom;

class SceneWriter {
public:
    SceneWriter(Random& random, TextOut& out) : r_(random), out_(out) {}

    // Writes n / 100 with two decimals, using integers alone so that no float formatting is
    // involved: -1234 gives "-", 1234 / 100 = 12, ".", 1234 / 10 % 10 = 3 and 1234 % 10 = 4. The
    // sign goes out separately because -50 / 100 is 0 and would lose it. n must be above
    // INT32_MIN, which has no positive counterpart.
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
        // range * 100 must fit an int32_t; the largest range used here, 1000000, gives 100000000.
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
            // With left and top at 0, a negative right and bottom turn the rectangle inside out.
            Int(0), Int(0), Int(r_.Between(-2000, -1)), Int(r_.Between(-2000, -1));
        } else if (kind == 2) {
            const int32_t extremes[] = {INT32_MIN, INT32_MAX, -1, 0, 1};
            for (int i = 0; i < 4; ++i) {
                Int(extremes[r_.Below(5)]);
            }
        } else if (kind < 6) {
            const int32_t left = r_.Between(-500, 500);
            const int32_t top = r_.Between(-500, 500);
            // The edges are a corner plus a positive size, so this viewport is offset but neither
            // empty nor inverted. The comma operator runs the calls left to right, which fixes the
            // order of the draws.
            Int(left), Int(top), Int(left + r_.Between(1, 2001)), Int(top + r_.Between(1, 1501));
        } else {
            Int(0), Int(0), Int(r_.Between(1, 2001)), Int(r_.Between(1, 1501));
        }
        out_.EndLine();
    }

    void Camera() {
        out_.Text("camera position");
        Float(r_.Chance(90) ? 10 : 2000), Float(r_.Chance(90) ? 10 : 500), Float(r_.Chance(90) ? 10 : 2000);
        out_.EndLine();
        out_.Text("camera angles");
        // A range of 0 marks the usual case, small angles of at most 0.20 either way. Only the
        // other case goes through Float and can write a NaN or an infinity.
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
        if (r_.Chance(90)) {
            out_.Char(' ');
            Hundredths(r_.Between(50, 300));
        } else {
            Float(5);
        }
        out_.EndLine();
    }

    // Mostly in front of a camera near the origin, so that many frames see the light.
    void Light() {
        out_.Text("light");
        if (r_.Chance(75)) {
            // In hundredths, so the depth lies between 1.00 and 2000.00. The sideways limit grows
            // with it: z = 1200 (12.00) allows 1.00 or 4.00 to each side, which keeps the
            // direction within the same cone at any depth.
            const int32_t z = r_.Between(100, 200000);
            const int32_t spread = r_.Chance(50) ? z / 12 : z / 3;
            out_.Char(' ');
            Hundredths(r_.Between(-spread, spread));
            out_.Char(' ');
            // The height is mostly between 0 and the spread, and otherwise at most a twentieth of
            // the depth below 0.
            Hundredths(r_.Chance(85) ? r_.Between(0, spread) : r_.Between(-z / 20, 0));
            out_.Char(' ');
            Hundredths(z);
        } else {
            Float(r_.Chance(50) ? 1000 : 1000000), Float(1000), Float(r_.Chance(50) ? 1000 : 1000000);
        }
        out_.EndLine();
    }

    void Ray() {
        // Kept as text so that the player's own parser reads them; 1.0000001 becomes the next
        // float above 1.
        static const char* const kResults[] = {"2", "1", "1.0000001", "0.5", "0", "nan", "inf", "-1", "1e30"};
        out_.Text("ray ").Text(kResults[r_.Below(sizeof kResults / sizeof kResults[0])]).EndLine();
    }

    void TimeStep() {
        out_.Text("timestep ");
        // Kind 0 takes any 32-bit value, kind 1 one of the two ends of the range, and the rest
        // stay below 200.
        const uint32_t kind = r_.Below(10);
        if (kind == 0) {
            out_.Unsigned(r_.Next());
        } else if (kind == 1) {
            out_.Unsigned(kind == 1 && r_.Chance(50) ? 4294967295u : 0u);
        } else {
            out_.Unsigned(r_.Below(200));
        }
        out_.EndLine();
    }

    // Each line is optional. A setting left out keeps the player's default or, when this runs
    // again after a destroy, whatever an earlier line gave it. It is called ahead of Attach so
    // that the settings hold during init.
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

    void Attach() {
        out_.Text("create").EndLine();
        out_.Text(r_.Chance(3) ? "init null" : "init").EndLine();
    }

    void Steps() {
        // The bounds below are cumulative: kinds 0 to 19 write a light, 20 to 39 a render with a
        // count, 40 to 51 a time step, and 92 to 99 a plain render. Widening one branch narrows
        // the next.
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
                // A new create follows at once, because the player refuses entity steps while
                // there is no entity.
                out_.Text("destroy").EndLine();
                Host();
                Attach();
            } else if (kind < 92) {
                const int32_t states[] = {27, 19, 20, 14, 28, 7};
                out_.Text("state ").Int(states[r_.Below(6)]).Char(' ').Unsigned(r_.Below(8)).EndLine();
            } else {
                out_.Text("render").EndLine();
            }
        }
    }

private:
    Random& r_;
    TextOut& out_;
};

}  // namespace

size_t WriteRandomScene(uint32_t seed, char* buffer, size_t capacity) {
    // Static, so all calls share it and must not overlap; CaptureInto directs it to this call's
    // buffer before the first text.
    static TextOut out;
    Random random(seed);
    SceneWriter scene(random, out);
    out.CaptureInto(buffer, capacity);
    // The player drops text after '#', so this line names the seed without being a step.
    out.Text("# random scene ").Unsigned(seed).EndLine();
    scene.Host();
    scene.Camera();
    scene.Attach();
    scene.Light();
    scene.TimeStep();
    scene.Steps();
    return out.Release();
}
