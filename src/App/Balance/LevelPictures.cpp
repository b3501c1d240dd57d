/*
 * Turns a map of levels into child runs that each take a screenshot, and turns each finished
 * screenshot into a data URI for the report. The callbacks write straight into the caller's map of
 * pictures, so that map must outlive the runs. A finished frame is read from the child's slot
 * folder, shrunk, written beside the original and read back as bytes for the URI.
 */
#include "App/Balance/LevelPictures.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "App/Desktop/Png.h"

namespace Gulpa::App {

namespace {

// Simulated seconds before the frame: the loading scene has handed over and the level stands
// ready with its booster offers.
constexpr const char* kPictureSeconds = "6";
constexpr int kShrink = 4;  // 540x960 -> 135x240

// Averages each factor x factor square, channel by channel. Pixels left over at the right and
// bottom edges are dropped: 542 wide by 4 gives 135 columns and ignores the last two.
RgbaImage Shrink(const RgbaImage& image, int factor) {
    RgbaImage small(image.Width / factor, image.Height / factor);
    for (int y = 0; y < small.Height; ++y)
        for (int x = 0; x < small.Width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx)
                        sum += image.At(x * factor + dx, y * factor + dy)[c];
                small.At(x, y)[c] = static_cast<std::uint8_t>(sum / (factor * factor));
            }
    return small;
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

// A variable that is set but empty counts as absent.
bool DisplayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* value = std::getenv(name); value && *value)
            return true;
    return false;
}

std::vector<ChildRun> PictureRuns(const std::map<int, int>& startCoins,
                                  const std::vector<std::string>& extraArgs,
                                  std::map<int, LevelPicture>& pictures) {
    std::vector<ChildRun> runs;
    for (const auto& [level, coins] : startCoins) {
        ChildRun run;
        // Each level's start goes as level:coins, so level 7 with 350 coins becomes "7:350".
        run.Args = {"--screenshot",    "{slot}/level.png",
                    "--seconds",       kPictureSeconds,
                    "--balance-start", std::to_string(level) + ":" + std::to_string(coins),
                    "--data-dir",      "{slot}/data",
                    "--log-level",     "error"};
        run.Args.insert(run.Args.end(), extraArgs.begin(), extraArgs.end());
        // The entry is created now and its address kept. Later insertions into a std::map do not
        // move it, so the pointer holds while the map lives.
        LevelPicture* picture = &pictures[level];
        // The frame must be read inside this callback, before the next child reuses the slot. A
        // failed child and an unreadable PNG both leave the URI empty and so get the note.
        run.Done = [picture](const ChildEnd& end) {
            if (end.Status == 0)
                picture->DataUri = ShrunkPngDataUri(end.Slot / "level.png", kShrink);
            if (picture->DataUri.empty())
                picture->Note = "no picture: the window could not be opened (exit " +
                                std::to_string(end.Status) +
                                (end.LastError.empty() ? "" : ": " + end.LastError) + ")";
        };
        runs.push_back(std::move(run));
    }
    return runs;
}

// The factor must be at least 1. An image smaller than the factor on either side is refused, since
// it would shrink to nothing.
std::string ShrunkPngDataUri(const std::filesystem::path& png, int factor) {
    std::string error;
    const std::optional<RgbaImage> image = ReadPng(png, error);
    if (!image || image->Width < factor || image->Height < factor)
        return {};
    const std::filesystem::path small = png.parent_path() / "small.png";
    if (!WritePng(small, Shrink(*image, factor), error))
        return {};
    return "data:image/png;base64," + Base64(ReadBytes(small));
}

std::string Base64(const std::string& bytes) {
    static const char* const kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    // Three bytes make 24 bits, cut into four characters of 6 bits. A last group of n bytes fills
    // n + 1 characters and is padded with '=': the single byte "M" (0x4D) gives "TQ==".
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        unsigned v = 0;
        for (std::size_t k = 0; k < 3; ++k)
            v = (v << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; ++k)
            out += k <= n ? kAlphabet[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

}  // namespace Gulpa::App
