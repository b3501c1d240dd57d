// Checks a frame saved by `gulpa --screenshot FILE`: exit 0 when it shows the game with the HUD
// at the top, 1 (with the reason) when not.
#include <iostream>

#include "App/Desktop/Png.h"
#include "App/Desktop/ScreenshotCheck.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: gulpa_screenshot_check FILE.png" << std::endl;
        return 2;
    }
    std::string error;
    const auto image = Gulpa::App::ReadPng(argv[1], error);
    if (!image) {
        std::cerr << "screenshot check: " << error << std::endl;
        return 1;
    }
    const Gulpa::App::ScreenshotVerdict verdict = Gulpa::App::CheckScreenshot(*image);
    std::cout << "screenshot check: " << (verdict.Passed ? "passed" : "failed") << " ("
              << image->Width << "x" << image->Height << ", " << verdict.Reason << ")" << std::endl;
    return verdict.Passed ? 0 : 1;
}
