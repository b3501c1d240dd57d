#pragma once
// RGBA images and their PNG files (libpng), for screenshots and the checks of them.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Gulpa::App {

// 8-bit RGBA, rows top to bottom.
struct RgbaImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;

    RgbaImage() = default;
    RgbaImage(int width, int height)
        : Width(width),
          Height(height),
          Pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0) {}
    const std::uint8_t* At(int x, int y) const {
        return &Pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                        static_cast<std::size_t>(x)) *
                       4];
    }
    std::uint8_t* At(int x, int y) {
        return &Pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                        static_cast<std::size_t>(x)) *
                       4];
    }
    // Turns rows read bottom to top (as OpenGL reads them) into top to bottom.
    void FlipRows();
};

// Writes the image; on failure returns false and sets error to one line naming the file.
bool WritePng(const std::filesystem::path& file, const RgbaImage& image, std::string& error);
// Reads any 8-bit PNG as RGBA; nullopt (with error) when it cannot.
std::optional<RgbaImage> ReadPng(const std::filesystem::path& file, std::string& error);

}  // namespace Gulpa::App
