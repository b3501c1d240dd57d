/*
 * Converts between RgbaImage and PNG files with libpng's simplified API, and turns images upside
 * down in place. Both file functions report failure through their result and fill error only then.
 */
#include "App/Desktop/Png.h"

#include <algorithm>

#include <png.h>

namespace Gulpa::App {

void RgbaImage::FlipRows() {
    const std::size_t stride = static_cast<std::size_t>(Width) * 4;
    // Swaps rows pairwise from the outside in: of 5 rows, 0 and 4 then 1 and 3 change places, and
    // row 2 stays.
    for (int y = 0; y < Height / 2; ++y)
        std::swap_ranges(At(0, y), At(0, y) + stride, At(0, Height - 1 - y));
}

bool WritePng(const std::filesystem::path& file, const RgbaImage& image, std::string& error) {
    // libpng reads Width * Height * 4 bytes from the pointer, so a buffer of another size is
    // refused too.
    if (image.Width <= 0 || image.Height <= 0 ||
        image.Pixels.size() != static_cast<std::size_t>(image.Width) * image.Height * 4) {
        error = "cannot write " + file.string() + ": the image is empty";
        return false;
    }
    // The simplified interface reports failures through its message, without setjmp.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.Width);
    png.height = static_cast<png_uint_32>(image.Height);
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, file.c_str(), 0, image.Pixels.data(), 0, nullptr)) {
        error = "cannot write " + file.string() + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

std::optional<RgbaImage> ReadPng(const std::filesystem::path& file, std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, file.c_str())) {
        error = "cannot read " + file.string() + ": " + png.message;
        return std::nullopt;
    }
    // Set between begin and finish: begin fills in the file's own format, and replacing it makes
    // finish convert to 8-bit RGBA.
    png.format = PNG_FORMAT_RGBA;
    RgbaImage image(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, image.Pixels.data(), 0, nullptr)) {
        error = "cannot read " + file.string() + ": " + png.message;
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

}  // namespace Gulpa::App
