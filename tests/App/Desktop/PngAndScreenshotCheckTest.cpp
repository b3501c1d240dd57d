/*
 * Checks writing, reading and flipping images, and the test that decides whether a screenshot
 * looks like the game. Images are painted in memory with Fill, so no window or real frame is
 * needed. The PNG tests go through files in the system's temporary folder, named by TempFile. The
 * screenshot tests begin with a frame that passes and then spoil one thing at a time, or use a
 * frame that is wrong altogether.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "App/Desktop/Png.h"
#include "App/Desktop/ScreenshotCheck.h"

using namespace Gulpa::App;

namespace {

std::filesystem::path TempFile(const char* name) {
    return std::filesystem::temp_directory_path() / (std::string("gulpa-desktop-") + name);
}

// Paints an opaque rectangle; x1 and y1 are exclusive, so 0 to 540 covers the full width of a
// 540-pixel image.
void Fill(RgbaImage& image, int x0, int y0, int x1, int y1, std::uint8_t r, std::uint8_t g,
          std::uint8_t b) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            std::uint8_t* p = image.At(x, y);
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = 255;
        }
}

// A frame like the game's: a sky, a ground with props, and optionally the level number.
RgbaImage GameLikeFrame(bool withLevelText) {
    RgbaImage image(540, 960);
    Fill(image, 0, 0, 540, 960, 48, 77, 120);
    Fill(image, 0, 300, 540, 900, 110, 200, 110);
    // The colours change from prop to prop, so the ground is not one flat area. At i = 39 red is
    // 234 and blue is 44, so both still fit a byte.
    for (int i = 0; i < 40; ++i)
        Fill(image, 20 + i * 12, 400 + (i % 7) * 40, 28 + i * 12, 410 + (i % 7) * 40,
             static_cast<std::uint8_t>(i * 6), 40, static_cast<std::uint8_t>(200 - i * 4));
    if (withLevelText)
        Fill(image, 262, 44, 278, 76, 255, 255, 255);
    return image;
}

TEST(PngTest, WrittenImagesReadBackPixelForPixel) {
    RgbaImage image(3, 2);
    // The 24 bytes run from 0 to 230 without repeating, so swapped rows, columns or channels would
    // show, and so would a changed alpha.
    for (std::size_t i = 0; i < image.Pixels.size(); ++i)
        image.Pixels[i] = static_cast<std::uint8_t>(i * 10);
    std::string error;
    const auto file = TempFile("roundtrip.png");
    ASSERT_TRUE(WritePng(file, image, error)) << error;
    const auto back = ReadPng(file, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->Width, 3);
    EXPECT_EQ(back->Height, 2);
    EXPECT_EQ(back->Pixels, image.Pixels);
    std::filesystem::remove(file);
}

TEST(PngTest, RowsReadBottomUpAreTurnedTopDown) {
    // Each row's red value is its own number, and with three rows the middle one must stay in
    // place.
    RgbaImage image(1, 3);
    for (int y = 0; y < 3; ++y)
        image.At(0, y)[0] = static_cast<std::uint8_t>(y);
    image.FlipRows();
    EXPECT_EQ(image.At(0, 0)[0], 2);
    EXPECT_EQ(image.At(0, 1)[0], 1);
    EXPECT_EQ(image.At(0, 2)[0], 0);
}

TEST(PngTest, FailuresAreOneLineNamingTheFile) {
    std::string error;
    EXPECT_FALSE(WritePng("/nonexistent-dir/x.png", RgbaImage(2, 2), error));
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos);
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_FALSE(WritePng(TempFile("empty.png"), RgbaImage(), error));

    const auto notPng = TempFile("not.png");
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // ReadPng opens it.
    std::ofstream(notPng) << "plain text";
    EXPECT_FALSE(ReadPng(notPng, error));
    EXPECT_NE(error.find(notPng.string()), std::string::npos);
    std::filesystem::remove(notPng);
}

TEST(ScreenshotCheckTest, AcceptsOnlyAGameFrameWithTheHudAtTheTop) {
    EXPECT_TRUE(CheckScreenshot(GameLikeFrame(true)).Passed);

    // Differs from the accepted frame only by the white patch, so the reason has to be the HUD.
    const ScreenshotVerdict noHud = CheckScreenshot(GameLikeFrame(false));
    EXPECT_FALSE(noHud.Passed);
    EXPECT_NE(noHud.Reason.find("HUD"), std::string::npos);

    RgbaImage blank(540, 960);
    Fill(blank, 0, 0, 540, 960, 0, 0, 0);
    const ScreenshotVerdict black = CheckScreenshot(blank);
    EXPECT_FALSE(black.Passed);
    EXPECT_NE(black.Reason.find("blank"), std::string::npos);

    // A white-out is not text either.
    RgbaImage washed = GameLikeFrame(true);
    // Covers the whole top, including the patch that stood for the level number; white alone must
    // not pass as text.
    Fill(washed, 0, 0, 540, 200, 255, 255, 255);
    EXPECT_FALSE(CheckScreenshot(washed).Passed);
    EXPECT_FALSE(CheckScreenshot(RgbaImage(10, 10)).Passed);
}

}  // namespace
