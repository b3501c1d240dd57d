#pragma once
// Shared pieces of the fuzz targets: a quiet log and a resource folder into which an input is
// written, so that the loaders read it exactly as they read a built-in asset.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "Engine/Log/Debug.h"
#include "Engine/Resources/Resources.h"

namespace GulpaFuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The product logs every fault of bad input; that is expected here and only slows the fuzzer
// down. GULPA_FUZZ_LOG=1 keeps the log, to look at what one input does.
inline void QuietLog() {
    const char* keep = std::getenv("GULPA_FUZZ_LOG");
    if (!keep || std::string_view(keep) != "1")
        Engine::Debug::SetMinimumLevel(Engine::LogLevel::Off);
}

// A folder of this process (in memory when /dev/shm exists) made the resources root, removed at
// exit. Each input is written to one file below it and read back by resource path.
class ResourceFolder {
public:
    ResourceFolder() {
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        const auto base =
            std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        _root = base / ("gulpa-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_root);
        Engine::Resources::SetRoot(_root);
    }
    ~ResourceFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }
    ResourceFolder(const ResourceFolder&) = delete;
    ResourceFolder& operator=(const ResourceFolder&) = delete;

    const std::filesystem::path& Root() const { return _root; }

    // Writes text to relative (e.g. "Levels/Level_Fuzz.json") and gives the file's full path.
    std::filesystem::path Write(const std::filesystem::path& relative,
                                std::string_view text) const {
        const auto file = _root / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        return file;
    }

private:
    std::filesystem::path _root;
};

// The folder of the run, made on first use.
inline const ResourceFolder& Resources() {
    static const ResourceFolder folder;
    return folder;
}

}  // namespace GulpaFuzz
