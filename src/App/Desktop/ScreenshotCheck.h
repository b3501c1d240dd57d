#pragma once
// What the screenshot test asks of a frame of the game: that it is a picture (not one flat
// colour) and that the HUD's level number is drawn at the top, where the HUD puts it (a band
// around the middle of the top eighth with light text pixels on the scene behind).
#include <string>

#include "App/Desktop/Png.h"

namespace Gulpa::App {

struct ScreenshotVerdict {
    bool Passed = false;
    std::string Reason;  // why it failed, or a short summary when it passed
};

ScreenshotVerdict CheckScreenshot(const RgbaImage& image);

}  // namespace Gulpa::App
