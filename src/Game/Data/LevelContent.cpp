#include "Game/Data/LevelContent.h"

#include <algorithm>

#include "Game/Data/AssetDocument.h"
#include "Game/Data/Geometry.h"
#include "Game/Data/JsonReader.h"

namespace Gulpa {

namespace {

Engine::Vector2 Ground(const Engine::Vector3& p) {
    return {p.x, p.z};
}

bool ReadOutline(JsonReader& reader, const nlohmann::json& root, LevelContent& level) {
    const auto* outline = reader.Member(root, "", "Outline", true);
    if (!outline || !reader.ExpectArray(*outline, "/Outline"))
        return false;
    for (std::size_t i = 0; i < outline->size(); ++i) {
        const auto point = reader.Vec2((*outline)[i], JsonReader::Join("/Outline", i));
        if (!point)
            return false;  // a hole in the outline changes its shape: no guessing
        level.Outline.push_back(*point);
    }
    if (level.Outline.size() < 3) {
        reader.Error("/Outline",
                     "expected at least 3 points, got " + std::to_string(level.Outline.size()));
        return false;
    }
    if (!Geometry::IsSimple(level.Outline)) {
        reader.Error("/Outline", "expected a simple polygon; its edges cross or touch");
        return false;
    }
    const float area2 = Geometry::SignedArea2(level.Outline);
    if (area2 == 0.f) {
        reader.Error("/Outline", "expected a polygon with an area; its points lie on a line");
        return false;
    }
    if (area2 < 0.f) {
        reader.Warning("/Outline",
                       "clockwise; the ground outline must be counter-clockwise, "
                       "so its points are taken in reverse order");
        std::reverse(level.Outline.begin(), level.Outline.end());
    }
    return true;
}

std::optional<LevelProp> ReadProp(JsonReader& reader, const nlohmann::json& value,
                                  const std::string& path, const LevelContent& level) {
    if (!reader.ExpectObject(value, path))
        return std::nullopt;
    reader.CheckKeys(value, path, {"Kind", "Position", "Rotation", "Skin"});
    LevelProp prop;
    const auto* kind = reader.Member(value, path, "Kind", true);
    if (!kind)
        return std::nullopt;
    const auto parsedKind = reader.Kind(*kind, JsonReader::Join(path, "Kind"));
    if (!parsedKind)
        return std::nullopt;
    prop.Kind = *parsedKind;
    const auto* position = reader.Member(value, path, "Position", true);
    if (!position)
        return std::nullopt;
    const auto parsedPosition = reader.Vec3(*position, JsonReader::Join(path, "Position"));
    if (!parsedPosition)
        return std::nullopt;
    prop.Position = *parsedPosition;
    if (!Geometry::Contains(level.Outline, Ground(prop.Position))) {
        reader.Error(JsonReader::Join(path, "Position"),
                     "expected a point on the ground (inside the outline); prop skipped");
        return std::nullopt;
    }
    if (prop.Position.y < 0.f) {
        reader.Error(JsonReader::Join(path, "Position"),
                     "expected a height of 0 or more (below the ground it would fall); prop "
                     "skipped");
        return std::nullopt;
    }
    prop.Rotation = reader.Float(value, path, "Rotation", 0.f, -360.f, 360.f);
    prop.Skin = reader.Int(value, path, "Skin", -1, -1);
    return prop;
}

}  // namespace

std::optional<LevelContent> LoadLevelContent(std::string_view resourcePath) {
    auto document = LoadAssetDocument(resourcePath);
    if (!document)
        return std::nullopt;
    JsonReader reader(document->File);
    const nlohmann::json& root = document->Json;
    if (!reader.ExpectObject(root, ""))
        return std::nullopt;
    reader.CheckKeys(root, "", {"Name", "GroundColor", "Outline", "LevelStartPoint", "Props"});

    LevelContent level;
    level.File = document->File;
    level.Name = reader.String(root, "", "Name", resourcePath);
    if (const auto* colour = reader.Member(root, "", "GroundColor", false))
        level.GroundColor = reader.Colour(*colour, "/GroundColor").value_or(level.GroundColor);
    if (!ReadOutline(reader, root, level))
        return std::nullopt;

    if (const auto* start = reader.Member(root, "", "LevelStartPoint", false)) {
        if (auto point = reader.Vec3(*start, "/LevelStartPoint")) {
            if (Geometry::Contains(level.Outline, Ground(*point)))
                level.LevelStartPoint = point;
            else
                reader.Error("/LevelStartPoint",
                             "expected a point on the ground (inside the outline); the hole "
                             "starts at the origin instead");
        }
    }

    const auto* props = reader.Member(root, "", "Props", true);
    if (props && reader.ExpectArray(*props, "/Props")) {
        level.Props.reserve(props->size());
        for (std::size_t i = 0; i < props->size(); ++i) {
            if (auto prop = ReadProp(reader, (*props)[i], JsonReader::Join("/Props", i), level))
                level.Props.push_back(*prop);
        }
    }
    if (level.Props.empty())
        reader.Warning("/Props", "the level has no collectables");
    return level;
}

}  // namespace Gulpa
