#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "flare/flare_resources.h"
#include "tools/lib/elements/element_table_watch.h"
#include "tools/lib/picture_options/flare_options.h"
#include "tools/lib/pictures/preview_pictures.h"
#include "tools/lib/preview_world/camera_paths.h"
#include "tools/lib/preview_world/faulty_renderer.h"
#include "tools/lib/preview_world/image.h"
#include "tools/lib/preview_world/preview_session.h"
#include "tools/lib/preview_world/software_renderer.h"
#include "tools/lib/preview_world/texture.h"
#include "tools/lib/program/exit_status.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr int kCaptionRows = 16;

// A session on its own software renderer, with one fault between it and the picture.
struct SoftwareSession {
    explicit SoftwareSession(RendererFault fault = RendererFault::kNone, const FlareLook& look = {})
        : faulty(renderer, fault), session(faulty, look) {}
    const Image& Picture() { return session.Picture(); }

    SoftwareRenderer renderer{kWidth, kHeight};
    FaultyRenderer faulty;
    PreviewSession session;
};

// The sweep's camera with the sun held at screen point (x, y) until the flare has faded in.
void HoldSun(SoftwareSession& software, float x, float y, bool enabled = true) {
    PreviewSession& session = software.session;
    Camera& camera = session.CameraRecord();
    const CameraPose pose = SweepCamera();
    camera.pitch = pose.pitch;
    camera.yaw = pose.yaw;
    const SkyDirection sun = DirectionAtScreen(camera, x, y);
    session.SetEnabled(enabled);
    for (int i = 0; i < 15; ++i) session.Frame(pose, sun, kFrameMilliseconds, "test");
    ASSERT_TRUE(session.Attached()) << session.Problem();
}

long Brightness(const Image& image, int x, int y) {
    const uint8_t* p = image.At(x, y);
    return p[0] + p[1] + p[2];
}

TEST(Preview, GoldenFrameOfTheSweep) {
    SoftwareSession session;
    for (int i = 0; i <= 20; ++i) {
        const PathFrame at = FrameOfPath("sweep", i, 60);
        session.session.Frame(at.pose, at.sun, kFrameMilliseconds, "frame " + std::to_string(i));
    }
    const std::string golden = std::string(PREVIEW_TEST_DIR) + "/golden-sweep-frame-20.png";
    if (std::getenv("PREVIEW_WRITE_GOLDEN") != nullptr) {
        ASSERT_TRUE(WritePng(session.Picture(), golden));
        GTEST_SKIP() << "wrote " << golden;
    }
    Image expected;
    ASSERT_TRUE(ReadPng(golden, expected));
    const Image& actual = session.Picture();
    ASSERT_EQ(actual.width, expected.width);
    ASSERT_EQ(actual.height, expected.height);
    size_t off = 0;
    for (size_t i = 0; i < actual.rgb.size(); ++i) {
        if (std::abs(actual.rgb[i] - expected.rgb[i]) > 3) ++off;
    }
    EXPECT_LE(off, actual.rgb.size() / 500) << "channels off by more than 3";
    if (off > actual.rgb.size() / 500) WritePng(actual, "golden-sweep-frame-20.actual.png");
}

// The table file of the built-in table draws exactly what no file draws; another table draws
// another flare.
TEST(Preview, AnElementTableFileIsWhatIsDrawn) {
    FlareLook builtIn, custom;
    std::vector<std::string> faults;
    ASSERT_TRUE(ReadElementTable(BUILT_IN_ELEMENTS, builtIn.elements.emplace(), faults));
    ASSERT_TRUE(ReadElementTable(CUSTOM_ELEMENTS, custom.elements.emplace(), faults));
    SoftwareSession none, withBuiltIn(RendererFault::kNone, builtIn), withCustom(RendererFault::kNone, custom);
    HoldSun(none, 100, 40);
    HoldSun(withBuiltIn, 100, 40);
    HoldSun(withCustom, 100, 40);
    EXPECT_TRUE(withBuiltIn.Picture().rgb == none.Picture().rgb);
    EXPECT_FALSE(withCustom.Picture().rgb == none.Picture().rgb);
}

// The PNG files that ship are the texels every renderer draws: a preview from them is the
// preview from the built-in textures, byte for byte.
TEST(Preview, ShippedTexturePicturesDrawWhatTheBuiltInTexturesDraw) {
    const std::string folder = ::testing::TempDir() + "/shipped-textures";
    ASSERT_TRUE(WriteFlareTextures(folder, "preview_tests"));
    FlareLook look;
    const FlareTextureFiles files = ReadFlareTextures(folder);
    ASSERT_EQ(files.found, kFlareTextureCount);
    look.textures = files.textures;
    SoftwareSession builtIn, shipped(RendererFault::kNone, look);
    HoldSun(builtIn, 100, 40);
    HoldSun(shipped, 100, 40);
    EXPECT_TRUE(shipped.Picture().rgb == builtIn.Picture().rgb);
}

// A folder with one texture of an author's, one file that holds no picture and two missing:
// the author's is read, the built-in one takes each other's place, and each of those is named.
TEST(Preview, TextureFilesNotReadAreNamedAndTheBuiltInOnesTakeTheirPlace) {
    const std::string folder = ::testing::TempDir() + "/some-textures";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Image own(8, 8);
    own.rgb.assign(own.rgb.size(), 200);
    std::string problem;
    ASSERT_TRUE(WritePng(own, folder + "/lensflare0.png", problem)) << problem;
    std::ofstream(folder + "/lensflare1.png") << "not a picture";
    const FlareTextureFiles files = ReadFlareTextures(folder);
    EXPECT_EQ(files.found, 2);
    ASSERT_EQ(files.textures.size(), 4u);
    ASSERT_EQ(files.problems.size(), 4u);
    EXPECT_EQ(files.problems[0], "");
    EXPECT_TRUE(files.textures[0].rgb == own.rgb);
    EXPECT_EQ(files.problems[1].rfind(folder + "/lensflare1.png: not a picture that can be read", 0), 0u)
        << files.problems[1];
    EXPECT_EQ(files.problems[2], folder + "/lensflare2.png: no such file");
    EXPECT_EQ(files.problems[3], folder + "/lensflare3.png: no such file");
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(files.textures[i].rgb == MakeFlareTexture(i).rgb) << i;
}

// --textures takes a texture recipe as well as a folder: the textures it makes, or each fault
// on a line of its own and the status of a file with a fault.
TEST(Preview, TexturesFromARecipeAreMadeAndItsFaultsSaid) {
    const std::string recipe = ::testing::TempDir() + "/my-textures.txt";
    std::ofstream(recipe) << "0 polygon sides=5\n1 ring width=0.2\n2 disc\n3 star spikes=8\n";
    FlareLook look;
    std::string error;
    ASSERT_TRUE(TexturesOption(look, "preview_tests").read({recipe}, error));
    TextureSet set;
    std::vector<std::string> faults;
    ASSERT_TRUE(ReadTextureRecipe(recipe, set, faults));
    ASSERT_EQ(look.textures.size(), 4u);
    EXPECT_EQ(set.textures[0].shape, TextureShape::kPolygon);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(look.textures[i].rgb == MakeTexture(set.textures[i]).rgb) << i;
    EXPECT_FALSE(look.textures[1].rgb == MakeFlareTexture(1).rgb);

    std::ofstream(recipe) << "0 polygon sides=2\n1 ring\n2 disc\n3 star\n";
    FlareLook faulty;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(TexturesOption(faulty, "preview_tests").read({recipe}, error));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "preview_tests: " + recipe + ":1: sides=2: outside its range, 3 to 12\n");
    EXPECT_EQ(faulty.inputStatus, kStatusBadContent);
    EXPECT_TRUE(faulty.textures.empty());
}

std::string FileText(const char* path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// flareview's view of a table an author edits: every change is read, a wrong file keeps the
// last good table and names its fault, and the next good one is drawn again.
TEST(ElementTableWatch, FollowsTheFileAndKeepsTheLastGoodTable) {
    const std::string path = ::testing::TempDir() + "/watched-flare.txt";
    auto write = [&](const std::string& text) { std::ofstream(path, std::ios::binary) << text; };
    write(FileText(BUILT_IN_ELEMENTS));
    ElementTableWatch watch(path, std::chrono::milliseconds(0));
    ElementTable table = {};
    EXPECT_FALSE(watch.Poll(table)) << "no change yet";

    write(FileText(CUSTOM_ELEMENTS));
    ASSERT_TRUE(watch.Poll(table));
    EXPECT_EQ(table.rows[0].axisPosition, 1.4f);
    EXPECT_FALSE(watch.Poll(table)) << "read once";

    write("2 1.5 0.35 60 40\n");
    EXPECT_FALSE(watch.Poll(table));
    EXPECT_EQ(watch.Problem().rfind(path + ":1: 5 columns", 0), 0u) << watch.Problem();
    EXPECT_EQ(table.rows[0].axisPosition, 1.4f) << "the last good table stays";

    write(FileText(BUILT_IN_ELEMENTS));
    ASSERT_TRUE(watch.Poll(table));
    EXPECT_EQ(watch.Problem(), "");
    EXPECT_EQ(table.rows[0].axisPosition, 1.5f);
}

// Saves of the same size within the same second, as an editor makes them, are each seen: the
// watch compares the bytes, not the file's time and size. Every save keeps the first one's time
// stamp, as a file clock of whole seconds gives it. Polled at its own pace, a few times a
// second, saves 0.3 s apart are each read.
TEST(ElementTableWatch, SeesEverySaveOfTheSameSize) {
    const std::string path = ::testing::TempDir() + "/same-size-flare.txt";
    auto write = [&](const std::string& text) { std::ofstream(path, std::ios::binary) << text; };
    const std::string good = FileText(BUILT_IN_ELEMENTS);
    std::string bad = good;
    bad[bad.find("2   1.5")] = 'x';  // the first row's texture
    std::string otherGood = good;
    otherGood[otherGood.find("1.5")] = '2';  // the first row's axis position, 2.5 instead of 1.5
    ASSERT_EQ(bad.size(), good.size());
    ASSERT_EQ(otherGood.size(), good.size());

    write(good);
    const auto savedAt = std::filesystem::last_write_time(path);
    ElementTableWatch watch(path);
    ElementTable table = {};
    table.rows[0].axisPosition = 1.5f;
    float drawn = 1.5f;
    for (const std::string& save : {bad, good, otherGood, bad, otherGood, good}) {
        write(save);
        std::filesystem::last_write_time(path, savedAt);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const bool read = watch.Poll(table);
        EXPECT_EQ(read, save != bad) << watch.Problem();
        EXPECT_EQ(watch.Problem().empty(), save != bad) << watch.Problem();
        if (save != bad) drawn = save == good ? 1.5f : 2.5f;
        EXPECT_EQ(table.rows[0].axisPosition, drawn);
    }
}

// A table that is deleted, or turns into a folder or a FIFO, is said, and the last good table
// stays; no read waits on the FIFO. When the file is back, it is read again.
TEST(ElementTableWatch, SaysWhenTheFileIsGone) {
    const std::string path = ::testing::TempDir() + "/vanishing-flare.txt";
    const std::string custom = FileText(CUSTOM_ELEMENTS);
    std::ofstream(path, std::ios::binary) << custom;
    ElementTableWatch watch(path, std::chrono::milliseconds(0));
    ElementTable table = {};
    table.rows[0].axisPosition = 1.4f;
    const struct {
        const char* what;
        void (*make)(const std::string& path);
        const char* problem;
    } gone[] = {
        {"deleted", [](const std::string&) {}, "no such file"},
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }, "is a folder"},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         "is not a regular file (a FIFO, a device or a socket)"},
    };
    for (const auto& turn : gone) {
        std::filesystem::remove_all(path);
        turn.make(path);
        EXPECT_FALSE(watch.Poll(table)) << turn.what;
        EXPECT_EQ(watch.Problem(), path + ": " + turn.problem + "; drawing the last good table") << turn.what;
        EXPECT_EQ(table.rows[0].axisPosition, 1.4f) << turn.what;
    }
    std::filesystem::remove_all(path);
    std::ofstream(path, std::ios::binary) << custom;
    EXPECT_TRUE(watch.Poll(table)) << "the same table as before it went";
    EXPECT_EQ(watch.Problem(), "");
}

// Every path shows the flare in some of its frames and not in all: its contact sheet is worth
// looking at.
TEST(Preview, EveryPathShowsTheSunForPartOfTheWay) {
    for (const char* path : {"sweep", "pan"}) {
        SoftwareRenderer renderer(kWidth, kHeight);
        const std::string folder = ::testing::TempDir() + "/path-" + path;
        std::filesystem::create_directories(folder);
        const PreviewPictures pictures = WritePreviewPictures(renderer, {}, path, 60, folder, "preview_tests");
        EXPECT_TRUE(pictures.written) << path;
        EXPECT_GT(pictures.framesWithTheSunVisible, 10) << path;
        EXPECT_LT(pictures.framesWithTheSunVisible, 60) << path;
    }
}

TEST(Preview, AdditiveFlareOnlyBrightensAndBlendingOffDarkens) {
    SoftwareSession without, with;
    SoftwareSession blendingOff(RendererFault::kNotAdditive);
    HoldSun(without, 100, 40, false);
    HoldSun(with, 100, 40);
    HoldSun(blendingOff, 100, 40);
    long brighter = 0, darkerWhenOff = 0;
    for (int y = 0; y < kHeight - kCaptionRows; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            for (int c = 0; c < 3; ++c) {
                ASSERT_GE(with.Picture().At(x, y)[c], without.Picture().At(x, y)[c]) << x << "," << y;
            }
            brighter += Brightness(with.Picture(), x, y) > Brightness(without.Picture(), x, y);
            darkerWhenOff += Brightness(blendingOff.Picture(), x, y) < Brightness(without.Picture(), x, y);
        }
    }
    EXPECT_GT(brighter, kWidth * kHeight / 20) << "the flare shows";
    EXPECT_GT(darkerWhenOff, kWidth * kHeight / 50) << "without blending the dim squares cover the sky";
}

// Where the flare adds light, weighted by how much.
void FlareCentroid(const Image& with, const Image& without, double& x, double& y) {
    double sum = 0, sx = 0, sy = 0;
    for (int j = 0; j < kHeight - kCaptionRows; ++j) {
        for (int i = 0; i < kWidth; ++i) {
            const double added = static_cast<double>(Brightness(with, i, j) - Brightness(without, i, j));
            sum += added;
            sx += added * i;
            sy += added * j;
        }
    }
    x = sx / sum;
    y = sy / sum;
}

TEST(Preview, MovingTheSunMovesTheElements) {
    double x[2], y[2];
    const float sunX[2] = {90.0f, 230.0f};
    for (int k = 0; k < 2; ++k) {
        SoftwareSession with, without;
        HoldSun(with, sunX[k], 40);
        HoldSun(without, sunX[k], 40, false);
        FlareCentroid(with.Picture(), without.Picture(), x[k], y[k]);
    }
    EXPECT_GT(x[1] - x[0], 60.0) << "the flare follows the sun to the right";
    EXPECT_NEAR(y[1], y[0], 20.0);
}

TEST(Preview, StatesLeftUnrestoredSpoilWhatTheHostDrawsNext) {
    SoftwareSession right;
    SoftwareSession wrong(RendererFault::kRestoresDropped);
    HoldSun(right, 160, 60);
    HoldSun(wrong, 160, 60);
    long changed = 0;
    for (int y = kHeight - kCaptionRows; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            changed += Brightness(wrong.Picture(), x, y) != Brightness(right.Picture(), x, y);
        }
    }
    EXPECT_GT(changed, kWidth * kCaptionRows / 10) << "the caption bar is blended into the picture";
}

TEST(SoftwareRenderer, TwoTrianglesOfASquareCoverEachPixelOnce) {
    SoftwareRenderer renderer(32, 32);
    renderer.Clear(0, 0, 0);
    renderer.SetRenderState(RS_ZENABLE, 0);
    renderer.SetRenderState(RS_ALPHABLENDENABLE, 1);
    renderer.SetRenderState(RS_SRCBLEND, BLEND_ONE);
    renderer.SetRenderState(RS_DESTBLEND, BLEND_ONE);
    auto corner = [](float x, float y) { return ScreenVertex{x, y, 0.5f, 0.5f, 0x00101010u, 0xff000000u, 0, 0}; };
    const ScreenVertex first[3] = {corner(4, 4), corner(20, 20), corner(4, 20)};
    const ScreenVertex second[3] = {corner(4, 4), corner(20, 4), corner(20, 20)};
    renderer.DrawTriangle(first, SoftwareRenderer::kNoTexture);
    renderer.DrawTriangle(second, SoftwareRenderer::kNoTexture);
    int covered = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const uint8_t value = renderer.Frame().At(x, y)[0];
            EXPECT_TRUE(value == 0 || value == 0x10) << x << "," << y;
            covered += value != 0;
        }
    }
    EXPECT_EQ(covered, 16 * 16);
}

// Direct3D's top-left rule: a square from (0, 0) to (4, 4) covers pixels 0 to 3 each way, in
// either winding; a bottom-right rule would leave the frame's top row and left column empty.
TEST(SoftwareRenderer, SquareCoversItsTopRowAndLeftColumnAsDirect3DDoes) {
    for (const bool clockwise : {true, false}) {
        SoftwareRenderer renderer(8, 8);
        renderer.Clear(0, 0, 0);
        renderer.SetRenderState(RS_ZENABLE, 0);
        auto corner = [](float x, float y) { return ScreenVertex{x, y, 0.5f, 1.0f, 0xffffffffu, 0xff000000u, 0, 0}; };
        const ScreenVertex a = corner(0, 0), b = corner(4, 0), c = corner(4, 4), d = corner(0, 4);
        const ScreenVertex first[3] = {a, clockwise ? b : c, clockwise ? c : b};
        const ScreenVertex second[3] = {a, clockwise ? c : d, clockwise ? d : c};
        renderer.DrawTriangle(first, SceneRenderer::kNoTexture);
        renderer.DrawTriangle(second, SceneRenderer::kNoTexture);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                EXPECT_EQ(renderer.Frame().At(x, y)[0] != 0, x < 4 && y < 4) << x << "," << y << " " << clockwise;
            }
        }
    }
}

}  // namespace
