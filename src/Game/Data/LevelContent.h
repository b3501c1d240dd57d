#pragma once
// The designer data of one level's scene content: the ground outline, where the hole starts, and
// the collectables lying on the ground. Later turned into the level template that the level
// controller instantiates; here a typed record read from "Levels/<name>.json":
//
//   { "Name": "Level_03",
//     "GroundColor": "#6FA86A",
//     "Outline": [[-6, -9], [6, -9], [6, 9], [-6, 9]],     counter-clockwise (x, z)
//     "LevelStartPoint": [0, 0, -6],                        optional
//     "Props": [ { "Kind": "Gun", "Position": [1.5, 0, 2], "Rotation": 90, "Skin": -1 }, ... ],
//     "Layouts": [ { "Mod": "CircleMod", "Position": [0, 0, 4], "Radius": 3, "AngleOffset": 0,
//                    "Props": [ { "Kind": "Mine" }, ... ] },
//                  { "Mod": "ArrayMod", "Position": [-4, 0, -2], "Offset": [0.8, 0],
//                    "FromCenter": false, "OffsetFromCenter": 0, "Props": [ ... ] } ] }
//
// Rotation is the heading in degrees about the up axis; Skin -1 (the default) lets the stored
// skin level of the kind choose the look, 0 or more fixes that skin for the placement. Scale
// (default 1) makes a prop bigger or smaller as a whole; Loose (default false) lets it lie under
// physics from the start, so that stacked props topple when the one below goes.
//
// A layout arranges its props as the layout modifier named by Mod would (a row or a ring round its
// Position, with that modifier's values); its props take every key of a prop but Position. The
// arranged props join Props after the free ones, once, when the file is read: they then lie free.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector.h"
#include "Kit/Types/SharedTypes.h"

namespace Gulpa {

struct LevelProp {
    CollectableType Kind = CollectableType::Bullet;
    Engine::Vector3 Position{0.f};
    float Rotation = 0.f;
    int Skin = -1;
    float Scale = 1.f;
    bool Loose = false;
};

struct LevelContent {
    std::string Name;
    std::string File;  // the asset it was read from
    Engine::Color GroundColor{0.45f, 0.62f, 0.4f, 1.f};
    std::vector<Engine::Vector2> Outline;  // counter-clockwise
    std::optional<Engine::Vector3> LevelStartPoint;
    std::vector<LevelProp> Props;

    // The number of collectables placed in the content.
    int CollectableCount() const { return static_cast<int>(Props.size()); }
};

// Reads a level's content. Faults are logged with the file and JSON path: a prop that is
// malformed or lies off the ground is skipped; a clockwise outline is turned round; a start point
// off the ground is dropped (the hole then starts at the origin). nullopt when the asset is
// missing, not JSON, or has no usable outline.
std::optional<LevelContent> LoadLevelContent(std::string_view resourcePath);

}  // namespace Gulpa
