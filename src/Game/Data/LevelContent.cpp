/*
 * Turns a level's JSON into a LevelContent, with one JsonReader reporting the faults of the whole
 * load. The outline is read before the start point and the props because both are tested against
 * it, and without a usable outline the load fails. Free props come next, then the layouts, whose
 * arranged props go through the same value reader and ground test. A fault after the outline costs
 * the value, entry or list it sits in, not the level.
 */
#include "Game/Data/LevelContent.h"

#include <algorithm>

#include "Game/Data/AssetDocument.h"
#include "Game/Data/Geometry.h"
#include "Game/Data/JsonReader.h"
#include "Game/Data/LayoutArrangement.h"

namespace Gulpa {

namespace {

// Drops the height: world x and z become the x and y of the plane in which the outline is given.
Engine::Vector2 Ground(const Engine::Vector3& p) {
    return {p.x, p.z};
}

// Fills level.Outline with a simple, counter-clockwise polygon of at least 3 points and a non-zero
// area, or returns false. On false the list may hold some of the points, so the caller has to give
// up the level, as LoadLevelContent does.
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
    // Only the sign and an exact zero are used. Negative means clockwise, as for (0, 0), (0, 1),
    // (1, 0).
    const float area2 = Geometry::SignedArea2(level.Outline);
    if (area2 == 0.f) {
        reader.Error("/Outline", "expected a polygon with an area; its points lie on a line");
        return false;
    }
    if (area2 < 0.f) {
        reader.Warning("/Outline",
                       "clockwise; the ground outline must be counter-clockwise, "
                       "so its points are taken in reverse order");
        // The reversed list is the same shape with its edges run the other way, which restores the
        // order LevelContent states for Outline.
        std::reverse(level.Outline.begin(), level.Outline.end());
    }
    return true;
}

// The ground test shared by free and arranged props; level.Outline must be complete and
// prop.Position set before the call. The path is what the error points at: the Position value of a
// free prop, but the whole entry of an arranged one, which has no Position of its own.
bool OnTheGround(JsonReader& reader, const std::string& path, const LevelContent& level,
                 const LevelProp& prop) {
    if (!Geometry::Contains(level.Outline, Ground(prop.Position))) {
        reader.Error(path, "expected a point on the ground (inside the outline); prop skipped");
        return false;
    }
    // A height of exactly 0 passes; there is no upper limit, so props can be stacked.
    if (prop.Position.y < 0.f) {
        reader.Error(path,
                     "expected a height of 0 or more (below the ground it would fall); prop "
                     "skipped");
        return false;
    }
    return true;
}

// A prop's own values, all but its place.
std::optional<LevelProp> ReadPropValues(JsonReader& reader, const nlohmann::json& value,
                                        const std::string& path) {
    LevelProp prop;
    const auto* kind = reader.Member(value, path, "Kind", true);
    // Kind is the one value here without a fallback: a prop that lacks a usable one is given up,
    // while the values below have defaults.
    if (!kind)
        return std::nullopt;
    const auto parsedKind = reader.Kind(*kind, JsonReader::Join(path, "Kind"));
    if (!parsedKind)
        return std::nullopt;
    prop.Kind = *parsedKind;
    // The three numbers are the fallback, the lowest and the highest value, in degrees.
    prop.Rotation = reader.Float(value, path, "Rotation", 0.f, -360.f, 360.f);
    prop.Skin = reader.Int(value, path, "Skin", -1, -1);
    prop.Scale = reader.Float(value, path, "Scale", 1.f, 0.1f, 10.f);
    prop.Loose = reader.Bool(value, path, "Loose", false);
    return prop;
}

// Reads a free prop: its own values first, then its place. Each stage that fails answers nullopt,
// and the caller then leaves this prop out and goes on with the next.
std::optional<LevelProp> ReadProp(JsonReader& reader, const nlohmann::json& value,
                                  const std::string& path, const LevelContent& level) {
    if (!reader.ExpectObject(value, path))
        return std::nullopt;
    // Position is listed here but not among the keys ReadLayout allows, since an arranged prop
    // gets its place from the layout.
    reader.CheckKeys(value, path, {"Kind", "Position", "Rotation", "Skin", "Scale", "Loose"});
    auto prop = ReadPropValues(reader, value, path);
    if (!prop)
        return std::nullopt;
    const auto* position = reader.Member(value, path, "Position", true);
    if (!position)
        return std::nullopt;
    const auto parsedPosition = reader.Vec3(*position, JsonReader::Join(path, "Position"));
    if (!parsedPosition)
        return std::nullopt;
    prop->Position = *parsedPosition;
    if (!OnTheGround(reader, JsonReader::Join(path, "Position"), level, *prop))
        return std::nullopt;
    return prop;
}

// The parsed form of Mod: Row stands for ArrayMod, Ring for CircleMod.
enum class LayoutMod { Row, Ring };

// One layout: its props placed as its modifier arranges them, appended to level.Props. A layout
// without a known modifier or a place is skipped whole; a prop of it off the ground alone.
void ReadLayout(JsonReader& reader, const nlohmann::json& value, const std::string& path,
                LevelContent& level) {
    if (!reader.ExpectObject(value, path))
        return;
    reader.CheckKeys(value, path,
                     {"Mod", "Position", "Radius", "AngleOffset", "Offset", "FromCenter",
                      "OffsetFromCenter", "Props"});
    const std::string mod = reader.String(value, path, "Mod", "");
    if (mod != "ArrayMod" && mod != "CircleMod") {
        reader.Error(JsonReader::Join(path, "Mod"),
                     "expected \"ArrayMod\" or \"CircleMod\"; layout skipped");
        return;
    }
    // The test above lets just two names through, so whatever is not ArrayMod is a ring here.
    const LayoutMod kind = mod == "ArrayMod" ? LayoutMod::Row : LayoutMod::Ring;
    const auto* position = reader.Member(value, path, "Position", true);
    if (!position)
        return;
    const auto origin = reader.Vec3(*position, JsonReader::Join(path, "Position"));
    if (!origin)
        return;
    // The values of both modifiers are read whatever the kind is. A row ignores Radius and
    // AngleOffset, and a ring ignores Offset, FromCenter and OffsetFromCenter.
    const float radius = reader.Float(value, path, "Radius", 5.f, 0.f, 1000.f);
    // In radians, as it goes into the sine and cosine of OnCircle, unlike a prop's Rotation.
    const float angleOffset = reader.Float(value, path, "AngleOffset", 0.f, -100.f, 100.f);
    Engine::Vector2 offset{0.f};
    // Required for a row only. If it is missing or unreadable the layout still goes on with (0,
    // 0), which puts all props of a row on one point.
    if (const auto* member = reader.Member(value, path, "Offset", kind == LayoutMod::Row))
        offset = reader.Vec2(*member, JsonReader::Join(path, "Offset")).value_or(offset);
    const bool fromCenter = reader.Bool(value, path, "FromCenter", false);
    const float offsetFromCenter =
        reader.Float(value, path, "OffsetFromCenter", 0.f, -1000.f, 1000.f);
    const auto* props = reader.Member(value, path, "Props", true);
    const std::string propsPath = JsonReader::Join(path, "Props");
    if (!props || !reader.ExpectArray(*props, propsPath))
        return;
    // Counts every entry, also those skipped below, so a bad entry leaves a gap and the others
    // keep their places. With 4 entries on a ring, AngleOffset 0 and the second one bad, the rest
    // stay at 0, 180 and 270 degrees.
    const std::size_t n = props->size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::string propPath = JsonReader::Join(propsPath, i);
        const nlohmann::json& entry = (*props)[i];
        if (!reader.ExpectObject(entry, propPath))
            continue;
        reader.CheckKeys(entry, propPath, {"Kind", "Rotation", "Skin", "Scale", "Loose"});
        auto prop = ReadPropValues(reader, entry, propPath);
        if (!prop)
            continue;
        prop->Position =
            kind == LayoutMod::Row
                ? LayoutArrangement::InRow(*origin, i, n, offset, fromCenter, offsetFromCenter)
                : LayoutArrangement::OnCircle(*origin, i, n, radius, angleOffset);
        if (OnTheGround(reader, propPath, level, *prop))
            level.Props.push_back(*prop);
    }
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
    reader.CheckKeys(root, "",
                     {"Name", "GroundColor", "Outline", "LevelStartPoint", "Props", "Layouts"});

    LevelContent level;
    level.File = document->File;
    // The resource path serves as the name when the file gives none.
    level.Name = reader.String(root, "", "Name", resourcePath);
    // A missing or unreadable colour keeps the default set in LevelContent.
    if (const auto* colour = reader.Member(root, "", "GroundColor", false))
        level.GroundColor = reader.Colour(*colour, "/GroundColor").value_or(level.GroundColor);
    if (!ReadOutline(reader, root, level))
        return std::nullopt;

    if (const auto* start = reader.Member(root, "", "LevelStartPoint", false)) {
        // Only x and z are tested, so the height of the start point is taken as given.
        if (auto point = reader.Vec3(*start, "/LevelStartPoint")) {
            if (Geometry::Contains(level.Outline, Ground(*point)))
                level.LevelStartPoint = point;
            else
                reader.Error("/LevelStartPoint",
                             "expected a point on the ground (inside the outline); the hole "
                             "starts at the origin instead");
        }
    }

    // A missing or malformed list does not end the load: the layouts below can still fill the
    // level.
    const auto* props = reader.Member(root, "", "Props", true);
    if (props && reader.ExpectArray(*props, "/Props")) {
        level.Props.reserve(props->size());
        for (std::size_t i = 0; i < props->size(); ++i) {
            // Skipped props leave no hole in level.Props, so an index there need not match the
            // index in the file.
            if (auto prop = ReadProp(reader, (*props)[i], JsonReader::Join("/Props", i), level))
                level.Props.push_back(*prop);
        }
    }
    if (const auto* layouts = reader.Member(root, "", "Layouts", false);
        layouts && reader.ExpectArray(*layouts, "/Layouts"))
        for (std::size_t i = 0; i < layouts->size(); ++i)
            ReadLayout(reader, (*layouts)[i], JsonReader::Join("/Layouts", i), level);
    // Tested after the layouts, since they can supply props too; the empty level is still
    // returned.
    if (level.Props.empty())
        reader.Warning("/Props", "the level has no collectables");
    return level;
}

}  // namespace Gulpa
