/*
 * Measures what the random scene generator covers, so that a change to it cannot quietly narrow
 * the checks built on it. The scenes of a fixed run of seeds are written as text, read back line
 * by line and folded into one Reach, which the tests then compare with the generator's own limits.
 * The same seeds are used on each run, so the thresholds meet the same scenes until the generator
 * or the seed range changes.
 */
#include "tools/lib/scene_player/random_scene.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tools/hostsim/check_child.h"
#include "tools/lib/scene_player/numbers.h"

namespace {

// What the random scenes of one check reach, read back from their text.
struct Reach {
    std::set<std::pair<int64_t, int64_t>> viewports;  // width and height
    int64_t widest = 0, tallest = 0;
    int oddWide = 0;  // widths above the everyday 2001 that are no screen of the list
    // The starting values lie outside the zooms that are counted, so the first one counted
    // replaces both.
    float leastScale = 1e38f, mostScale = 0.0f;
    int highestEntity = 0;
    // Attaches of an entity already attached, after the host changed it.
    int reattachedOff = 0, reattachedMoved = 0, reattachedResized = 0;
};

bool IsScreen(int64_t width, int64_t height) {
    for (const random_scene::ScreenSize& screen : random_scene::kScreens) {
        if (screen.width == width && screen.height == height) return true;
    }
    return false;
}

// Adds one scene's steps to `reach`, which keeps growing from scene to scene. `last` holds the
// line just before the current one, because an attach counts as a repeat after a change only when
// that change stands directly above it.
void Read(const std::string& scene, Reach& reach) {
    std::istringstream lines(scene);
    std::string line, last;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string step, what;
        words >> step;
        if (step == "camera") {
            words >> what;
            if (what == "viewport") {
                int64_t l, t, r, b;
                words >> l >> t >> r >> b;
                // Taken in 64 bits because extreme corners overflow 32: from -2147483648 to
                // 2147483647 is 4294967295.
                const int64_t width = r - l, height = b - t;
                reach.viewports.insert({width, height});
                // Larger viewports stay in the set but must not count here, or a single huge one
                // would satisfy the tests of `widest` and `tallest`. Negative sizes pass this
                // check harmlessly, as both maxima start at 0.
                if (width <= random_scene::kWidestViewport && height <= random_scene::kTallestViewport) {
                    reach.widest = std::max(reach.widest, width);
                    reach.tallest = std::max(reach.tallest, height);
                    if (width > 2001 && !IsScreen(width, height)) ++reach.oddWide;
                }
            } else if (what == "scale") {
                std::string word;
                // Read as a word first, since ParseFloat also takes bit patterns such as
                // 0x3f800000, which is 1.0.
                words >> word;
                float scale = 0.0f;
                // The awkward values aside (1e-40, 1e30): the zoom a camera is used with.
                if (ParseFloat(word.c_str(), scale) && scale >= 1e-3f && scale <= 1e4f) {
                    reach.leastScale = std::min(reach.leastScale, scale);
                    reach.mostScale = std::max(reach.mostScale, scale);
                }
            }
        } else if (step == "entity") {
            int entity = 0;
            words >> entity;
            reach.highestEntity = std::max(reach.highestEntity, entity);
        } else if (step == "init") {
            // rfind with position 0 can match only at the start of the line, so it is a test for a
            // prefix.
            if (last.rfind("enable 0", 0) == 0) ++reach.reattachedOff;
            if (last.rfind("light ", 0) == 0) ++reach.reattachedMoved;
            if (last.rfind("camera viewport ", 0) == 0) ++reach.reattachedResized;
        }
        last = line;
    }
}

Reach CheckedScenes() {
    // One buffer of 1 MiB serves all seeds and tests. Read receives it as a C string, so only the
    // text up to the first zero byte counts and leftovers of a longer scene are ignored.
    static std::vector<char> text(1 << 20);
    Reach reach;
    for (uint32_t seed = kFirstCheckedSeed; seed < kFirstCheckedSeed + kCheckedRandomScenes; ++seed) {
        WriteRandomScene(seed, text.data(), text.size());
        Read(text.data(), reach);
    }
    return reach;
}

TEST(RandomScenes, ReachEveryViewportSizeAScreenOrWindowHas) {
    const Reach reach = CheckedScenes();
    for (const random_scene::ScreenSize& screen : random_scene::kScreens) {
        EXPECT_EQ(reach.viewports.count({screen.width, screen.height}), 1u) << screen.width << "x" << screen.height;
    }
    // Multiplied before dividing: in whole numbers 9 / 10 alone would be 0.
    EXPECT_GT(reach.widest, random_scene::kWidestViewport * 9 / 10);
    EXPECT_GT(reach.tallest, random_scene::kTallestViewport * 9 / 10);
    EXPECT_GT(reach.oddWide, 20);
}

TEST(RandomScenes, ReachEveryZoomFromWideAngleToTelescope) {
    const Reach reach = CheckedScenes();
    // The least zoom must come within a factor of two of its limit and may equal it; the greatest
    // must pass half its limit and stay below it.
    EXPECT_LT(reach.leastScale, random_scene::kLeastScale * 2);
    EXPECT_GE(reach.leastScale, random_scene::kLeastScale);
    EXPECT_GT(reach.mostScale, random_scene::kMostScale / 2);
    EXPECT_LT(reach.mostScale, random_scene::kMostScale);
}

TEST(RandomScenes, KeepACrowdAndAttachAgainWhatTheHostChanged) {
    const Reach reach = CheckedScenes();
    // Entities count from 0, so a crowd of N ends at N - 1. Equality also shows that no scene goes
    // beyond the crowd.
    EXPECT_EQ(reach.highestEntity, random_scene::kLargestCrowd - 1);
    EXPECT_GT(reach.reattachedOff, 10);
    EXPECT_GT(reach.reattachedMoved, 10);
    EXPECT_GT(reach.reattachedResized, 10);
}

}  // namespace
