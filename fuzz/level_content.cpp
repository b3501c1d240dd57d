// A level file ("Levels/<name>.json") as the game reads it, then its ground as the game builds
// it: the outline tessellated alone and with the hole's cut-out at the start point.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

#include "Engine/Shapes2D/Tessellator.h"
#include "FuzzSupport.h"
#include "Game/Data/LevelContent.h"

namespace {

std::vector<Engine::Vector2> HoleCutOut(Engine::Vector2 centre) {
    constexpr int kPoints = 16;
    std::vector<Engine::Vector2> path;
    for (int i = 0; i < kPoints; ++i) {  // clockwise, as a cut-out must be
        const float a = -2.f * std::numbers::pi_v<float> * static_cast<float>(i) / kPoints;
        path.push_back(centre + Engine::Vector2(std::cos(a), std::sin(a)));
    }
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    GulpaFuzz::QuietLog();
    GulpaFuzz::Resources();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    GulpaFuzz::Resources().Write("Levels/Level_Fuzz.json", GulpaFuzz::AsText(data, size));
    const auto level = Gulpa::LoadLevelContent("Levels/Level_Fuzz");
    if (!level)
        return 0;
    std::vector<std::vector<Engine::Vector2>> paths{level->Outline};
    Engine::TessellatePositive(paths);
    const auto start = level->LevelStartPoint.value_or(Engine::Vector3(0.f));
    paths.push_back(HoleCutOut({start.x, start.z}));
    Engine::TessellatePositive(paths);
    return 0;
}
