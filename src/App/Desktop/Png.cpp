#include "App/Desktop/Png.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include <png.h>

namespace Gulpa::App {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f)
            std::fclose(f);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::vector<png_bytep> RowPointers(const RgbaImage& image) {
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.Height));
    for (int y = 0; y < image.Height; ++y)
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(image.At(0, y));
    return rows;
}

}  // namespace

void RgbaImage::FlipRows() {
    const std::size_t stride = static_cast<std::size_t>(Width) * 4;
    for (int y = 0; y < Height / 2; ++y)
        std::swap_ranges(At(0, y), At(0, y) + stride, At(0, Height - 1 - y));
}

bool WritePng(const std::filesystem::path& file, const RgbaImage& image, std::string& error) {
    if (image.Width <= 0 || image.Height <= 0 ||
        image.Pixels.size() != static_cast<std::size_t>(image.Width) * image.Height * 4) {
        error = "cannot write " + file.string() + ": the image is empty";
        return false;
    }
    File out(std::fopen(file.c_str(), "wb"));
    if (!out) {
        error = "cannot write " + file.string() + ": it cannot be opened for writing";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "cannot write " + file.string() + ": out of memory";
        return false;
    }
    std::vector<png_bytep> rows = RowPointers(image);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "cannot write " + file.string() + ": the PNG encoder failed";
        return false;
    }
    png_init_io(png, out.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width),
                 static_cast<png_uint_32>(image.Height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fflush(out.get()) != 0) {
        error = "cannot write " + file.string() + ": the disk refused the data";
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
