/*
 * Judges one captured frame in three steps, stopping at the first that fails: minimum size, number
 * of distinct colours over a grid, then the share of light pixels in a band at the top centre. The
 * verdict carries the measured numbers in its reason, so a failed run can be read without opening
 * the picture.
 */
#include "App/Desktop/ScreenshotCheck.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace Gulpa::App {

namespace {

// Integer Rec. 601 weights in thousandths; they sum to 1000, so the result stays within 0 to 255.
int Luma(const std::uint8_t* p) {
    return (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000;
}

// Distinct colours over a coarse grid: a blank frame has one or two.
std::size_t DistinctColours(const RgbaImage& image) {
    std::set<std::uint32_t> seen;
    // About 64 samples along the shorter side: 1280x720 gives step 11, so 117 columns by 66 rows.
    // The lower bound of 1 keeps the loops advancing on tiny images.
    const int step = std::max(1, std::min(image.Width, image.Height) / 64);
    for (int y = 0; y < image.Height; y += step)
        for (int x = 0; x < image.Width; x += step) {
            const std::uint8_t* p = image.At(x, y);
            // Five bits per channel are kept, so shades within the same step of 8 count as one
            // colour.
            seen.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        }
    return seen.size();
}

}  // namespace

ScreenshotVerdict CheckScreenshot(const RgbaImage& image) {
    if (image.Width < 64 || image.Height < 64)
        return {false, "the image is too small to be a frame of the game"};
    const std::size_t colours = DistinctColours(image);
    if (colours < 8)
        return {false, "the frame is blank (" + std::to_string(colours) + " colours)"};
    // The level number: centred, about 1/16 of the height from the top.
    const int x0 = image.Width * 2 / 5, x1 = image.Width * 3 / 5;
    const int y0 = image.Height / 40, y1 = image.Height / 9;
    int light = 0, total = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++total)
            if (Luma(image.At(x, y)) >= 225)
                ++light;
    const double share = total ? static_cast<double>(light) / total : 0.0;
    // The upper limit matters too: a band that is mostly light is a bright background, not text on
    // a scene.
    if (share < 0.01 || share > 0.6) {
        char percent[16];
        std::snprintf(percent, sizeof percent, "%.1f%%", share * 100.0);
        return {false, std::string("no HUD text at the top of the frame (") + percent +
                           " light pixels where the level number goes)"};
    }
    return {true, std::to_string(colours) + " colours; level text at the top"};
}

}  // namespace Gulpa::App
