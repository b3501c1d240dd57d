/*
 * Turns the JSON assets for collectables, shooters, projectiles and the boss into typed models.
 * Each loader opens its document, gives a JsonReader the file name, and walks down through the
 * Read helpers, which pass along the JSON path so that a message can point at the faulty spot. A
 * helper that answers nullopt means the entry cannot be used, and the caller decides whether to
 * skip it or carry on with defaults. Shooter rows name their projectiles, so the projectiles are
 * read first.
 */
#include "Game/Data/ContentModels.h"

#include <array>

#include "Game/Data/AssetDocument.h"
#include "Game/Data/JsonReader.h"

namespace Gulpa {

namespace {

using Json = nlohmann::json;

// ReadName casts the position of the matching name straight to the enum, so the order here must be
// that of PrimitiveShape.
constexpr std::array<std::string_view, 4> kPrimitiveNames = {"Box", "Sphere", "Capsule",
                                                             "Cylinder"};
// The order must follow ColliderShape for the same cast. Compound has to stay last, because
// ReadColliderPart excludes it by looking at the first three names only.
constexpr std::array<std::string_view, 4> kColliderNames = {"Box", "Sphere", "Capsule", "Compound"};
// These names serve both as the accepted keys and as the clips looked up in LoadBossModel, where
// the key list spells out indices 0 to 3 and must grow along with this array.
constexpr std::array<std::string_view, 4> kBossTriggers = {"TrLanding", "TrWalking", "TrDeath",
                                                           "TrAttack"};

// Matches the text exactly, case included, and casts its index to E: with the primitive names,
// "Capsule" is index 2 and becomes the enum value 2. The count limits both the names accepted and
// those listed in the error.
template <class E, std::size_t N>
std::optional<E> ReadName(JsonReader& reader, const Json& value, const std::string& path,
                          const std::array<std::string_view, N>& names, std::size_t count = N) {
    // The type is tested first because get<std::string>() throws on a JSON value that is not a
    // string.
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        for (std::size_t i = 0; i < count; ++i)
            if (names[i] == text)
                return static_cast<E>(i);
    }
    // The first name follows a space and the later ones a comma, so a count of 3 gives "expected
    // one of Box, Sphere, Capsule, got" and then the description of the value.
    std::string expected = "expected one of";
    for (std::size_t i = 0; i < count; ++i)
        expected += (i ? ", " : " ") + std::string(names[i]);
    reader.Error(path, expected + ", got " + DescribeJson(value));
    return std::nullopt;
}

// The fallback covers both an absent member and one that cannot be read as a vector. Callers pass
// the field's present value, so the default in the struct stands in either case.
Engine::Vector3 OptionalVec3(JsonReader& reader, const Json& object, const std::string& path,
                             std::string_view key, Engine::Vector3 fallback) {
    const Json* member = reader.Member(object, path, key, false);
    if (!member)
        return fallback;
    return reader.Vec3(*member, JsonReader::Join(path, key)).value_or(fallback);
}

// A size has no fallback, in contrast to OptionalVec3: nullopt makes the calling reader give up
// the whole part, collider or template.
std::optional<Engine::Vector3> RequiredSize(JsonReader& reader, const Json& object,
                                            const std::string& path) {
    const Json* size = reader.Member(object, path, "Size", true);
    if (!size)
        return std::nullopt;
    return reader.Size3(*size, JsonReader::Join(path, "Size"));
}

// Shape and size decide whether a part is usable, and without either the result is nullopt. Name,
// offset, rotation and colour only refine it, so a bad one of these leaves the default and keeps
// the part.
std::optional<PrimitivePart> ReadPart(JsonReader& reader, const Json& value,
                                      const std::string& path) {
    if (!reader.ExpectObject(value, path))
        return std::nullopt;
    // This list mirrors the members read below; a member added to the reader has to be added here
    // as well.
    reader.CheckKeys(value, path, {"Name", "Shape", "Size", "Offset", "Rotation", "Color"});
    PrimitivePart part;
    part.Name = reader.String(value, path, "Name", "");
    const Json* shape = reader.Member(value, path, "Shape", true);
    if (!shape)
        return std::nullopt;
    const auto parsedShape =
        ReadName<PrimitiveShape>(reader, *shape, JsonReader::Join(path, "Shape"), kPrimitiveNames);
    if (!parsedShape)
        return std::nullopt;
    part.Shape = *parsedShape;
    const auto size = RequiredSize(reader, value, path);
    if (!size)
        return std::nullopt;
    part.Size = *size;
    part.Offset = OptionalVec3(reader, value, path, "Offset", part.Offset);
    part.Rotation = OptionalVec3(reader, value, path, "Rotation", part.Rotation);
    if (const Json* colour = reader.Member(value, path, "Color", false))
        part.Colour = reader.Colour(*colour, JsonReader::Join(path, "Color")).value_or(part.Colour);
    return part;
}

// The parts under key; malformed parts are skipped. Empty (an error) when none is usable.
std::vector<PrimitivePart> ReadParts(JsonReader& reader, const Json& object,
                                     const std::string& path, std::string_view key = "Parts") {
    // Returned empty both when the list is absent or no array and when no part in it is usable, so
    // callers need only test for emptiness.
    std::vector<PrimitivePart> parts;
    const Json* list = reader.Member(object, path, key, true);
    const std::string listPath = JsonReader::Join(path, key);
    if (!list || !reader.ExpectArray(*list, listPath))
        return parts;
    // The path uses the position in the file, not in the result, so it still points at the right
    // entry after earlier parts were skipped.
    for (std::size_t i = 0; i < list->size(); ++i)
        if (auto part = ReadPart(reader, (*list)[i], JsonReader::Join(listPath, i)))
            parts.push_back(std::move(*part));
    // Reached only for a real array, so it covers an empty list as well as one whose parts were
    // all rejected.
    if (parts.empty())
        reader.Error(listPath, "expected at least one usable part");
    return parts;
}

// Reads one piece of a compound collider. Only the first three shape names are accepted, so
// compounds cannot nest and a piece needs no parts list of its own.
std::optional<ColliderPart> ReadColliderPart(JsonReader& reader, const Json& value,
                                             const std::string& path) {
    if (!reader.ExpectObject(value, path))
        return std::nullopt;
    reader.CheckKeys(value, path, {"Shape", "Size", "Center", "Rotation"});
    ColliderPart part;
    const Json* shape = reader.Member(value, path, "Shape", true);
    if (!shape)
        return std::nullopt;
    // A compound's parts are simple shapes.
    const auto parsed =
        ReadName<ColliderShape>(reader, *shape, JsonReader::Join(path, "Shape"), kColliderNames, 3);
    if (!parsed)
        return std::nullopt;
    part.Shape = *parsed;
    const auto size = RequiredSize(reader, value, path);
    if (!size)
        return std::nullopt;
    part.Size = *size;
    part.Center = OptionalVec3(reader, value, path, "Center", part.Center);
    part.Rotation = OptionalVec3(reader, value, path, "Rotation", part.Rotation);
    return part;
}

// Reads either of two forms, chosen by the shape: a simple collider with size, centre and
// rotation, or a compound made of parts. An unusable collider gives nullopt, which costs a
// collectable its template but leaves the boss with the default collider.
std::optional<ColliderSpec> ReadCollider(JsonReader& reader, const Json& object,
                                         const std::string& parentPath) {
    const Json* value = reader.Member(object, parentPath, "Collider", true);
    const std::string path = JsonReader::Join(parentPath, "Collider");
    if (!value || !reader.ExpectObject(*value, path))
        return std::nullopt;
    reader.CheckKeys(*value, path, {"Shape", "Size", "Center", "Rotation", "Parts"});
    ColliderSpec collider;
    const Json* shape = reader.Member(*value, path, "Shape", true);
    if (!shape)
        return std::nullopt;
    const auto parsed =
        ReadName<ColliderShape>(reader, *shape, JsonReader::Join(path, "Shape"), kColliderNames);
    if (!parsed)
        return std::nullopt;
    collider.Shape = *parsed;
    // A compound takes its geometry from its parts, each with its own size and placement. The
    // size, centre and rotation of the collider itself are not read here and keep their defaults.
    if (collider.Shape == ColliderShape::Compound) {
        const Json* parts = reader.Member(*value, path, "Parts", true);
        const std::string partsPath = JsonReader::Join(path, "Parts");
        if (!parts || !reader.ExpectArray(*parts, partsPath))
            return std::nullopt;
        for (std::size_t i = 0; i < parts->size(); ++i)
            if (auto part = ReadColliderPart(reader, (*parts)[i], JsonReader::Join(partsPath, i)))
                collider.Parts.push_back(*part);
        // A compound survives the loss of some parts; it is refused only when none is left, as it
        // would then have no geometry.
        if (collider.Parts.empty()) {
            reader.Error(partsPath, "expected at least one usable collider part");
            return std::nullopt;
        }
        return collider;
    }
    const auto size = RequiredSize(reader, *value, path);
    if (!size)
        return std::nullopt;
    collider.Size = *size;
    collider.Center = OptionalVec3(reader, *value, path, "Center", collider.Center);
    collider.Rotation = OptionalVec3(reader, *value, path, "Rotation", collider.Rotation);
    return collider;
}

// Builds one collectable. Kind, size, collider and at least one usable skin are required, and
// lacking any of them gives nullopt so that the loader skips the template; the other members fall
// back to defaults.
std::optional<CollectableTemplate> ReadTemplate(JsonReader& reader, const Json& value,
                                                const std::string& path) {
    if (!reader.ExpectObject(value, path))
        return std::nullopt;
    reader.CheckKeys(value, path,
                     {"Kind", "Name", "Size", "Collider", "Mass", "Score", "RandomRot", "Skins"});
    CollectableTemplate t;
    const Json* kind = reader.Member(value, path, "Kind", true);
    if (!kind)
        return std::nullopt;
    const auto parsedKind = reader.Kind(*kind, JsonReader::Join(path, "Kind"));
    if (!parsedKind)
        return std::nullopt;
    t.Kind = *parsedKind;
    // The kind must be parsed before this line, since its name is the default for a template
    // without one.
    t.Name = reader.String(value, path, "Name", ToString(t.Kind));
    const auto size = RequiredSize(reader, value, path);
    if (!size)
        return std::nullopt;
    t.Size = *size;
    const auto collider = ReadCollider(reader, value, path);
    if (!collider)
        return std::nullopt;
    t.Collider = *collider;
    t.Mass = reader.Float(value, path, "Mass", t.Mass, 0.001f);
    t.Score = reader.Float(value, path, "Score", t.Score, 0.f);
    t.RandomRot = reader.Bool(value, path, "RandomRot", t.RandomRot);
    const Json* skins = reader.Member(value, path, "Skins", true);
    const std::string skinsPath = JsonReader::Join(path, "Skins");
    if (!skins || !reader.ExpectArray(*skins, skinsPath))
        return std::nullopt;
    // An unusable skin is dropped and the later ones move up. If entry 1 of three is bad, entry 2
    // of the file becomes Skins[1], though its default name is still "Skin 2" because that comes
    // from the file position.
    for (std::size_t i = 0; i < skins->size(); ++i) {
        const std::string skinPath = JsonReader::Join(skinsPath, i);
        const Json& skin = (*skins)[i];
        if (!reader.ExpectObject(skin, skinPath))
            continue;
        reader.CheckKeys(skin, skinPath, {"Name", "Parts"});
        CollectableSkin s;
        s.Name = reader.String(skin, skinPath, "Name", "Skin " + std::to_string(i));
        s.Parts = ReadParts(reader, skin, skinPath);
        if (!s.Parts.empty())
            t.Skins.push_back(std::move(s));
    }
    if (t.Skins.empty()) {
        reader.Error(skinsPath, "expected at least one usable skin; template skipped");
        return std::nullopt;
    }
    return t;
}

// Builds one projectile. Name and parts are required; the trail and impact blocks are optional,
// and a malformed one leaves the model's defaults without costing the projectile.
std::optional<ProjectileModel> ReadProjectile(JsonReader& reader, const Json& value,
                                              const std::string& path) {
    if (!reader.ExpectObject(value, path))
        return std::nullopt;
    reader.CheckKeys(value, path, {"Name", "Parts", "Trail", "Impact"});
    ProjectileModel model;
    const Json* name = reader.Member(value, path, "Name", true);
    if (!name)
        return std::nullopt;
    const auto parsedName = reader.String(*name, JsonReader::Join(path, "Name"));
    // The name is the key under which shooter rows find the projectile, so an empty one is refused
    // rather than replaced by a default.
    if (!parsedName || parsedName->empty())
        return std::nullopt;
    model.Name = *parsedName;
    model.Parts = ReadParts(reader, value, path);
    if (model.Parts.empty())
        return std::nullopt;
    if (const Json* trail = reader.Member(value, path, "Trail", false)) {
        const std::string trailPath = JsonReader::Join(path, "Trail");
        if (reader.ExpectObject(*trail, trailPath)) {
            reader.CheckKeys(*trail, trailPath, {"Color", "Width", "Time"});
            // Each trail value falls back on its own, so a bad colour still lets the width and
            // time below take effect.
            if (const Json* c = reader.Member(*trail, trailPath, "Color", false))
                model.TrailColour = reader.Colour(*c, JsonReader::Join(trailPath, "Color"))
                                        .value_or(model.TrailColour);
            model.TrailWidth = reader.Float(*trail, trailPath, "Width", model.TrailWidth, 0.f);
            model.TrailTime = reader.Float(*trail, trailPath, "Time", model.TrailTime, 0.f);
        }
    }
    if (const Json* impact = reader.Member(value, path, "Impact", false)) {
        const std::string impactPath = JsonReader::Join(path, "Impact");
        if (reader.ExpectObject(*impact, impactPath)) {
            reader.CheckKeys(*impact, impactPath, {"Color", "Radius", "Duration"});
            if (const Json* c = reader.Member(*impact, impactPath, "Color", false))
                model.ImpactColour = reader.Colour(*c, JsonReader::Join(impactPath, "Color"))
                                         .value_or(model.ImpactColour);
            model.ImpactRadius =
                reader.Float(*impact, impactPath, "Radius", model.ImpactRadius, 0.f);
            model.ImpactDuration =
                reader.Float(*impact, impactPath, "Duration", model.ImpactDuration, 0.f);
        }
    }
    return model;
}

// Fetches the single list that a document's root object holds. The pointer refers into root, so
// the document must outlive its use; null stands for a root that is no object as well as for a
// missing or wrongly typed list.
const Json* RootArray(JsonReader& reader, const Json& root, std::string_view key,
                      std::initializer_list<std::string_view> known) {
    if (!reader.ExpectObject(root, ""))
        return nullptr;
    reader.CheckKeys(root, "", known);
    const Json* list = reader.Member(root, "", key, true);
    if (!list || !reader.ExpectArray(*list, JsonReader::Join("", key)))
        return nullptr;
    return list;
}

}  // namespace

// The pointer refers to the entry inside the map, so it is valid only as long as the catalogue
// keeps that entry.
const CollectableTemplate* CollectableCatalog::Find(CollectableType kind) const {
    const auto it = Templates.find(kind);
    return it == Templates.end() ? nullptr : &it->second;
}

// Scans from the front and stops at the first match, which is what makes the earliest of several
// rows of one kind the one in use.
const Shooter_Data* ShooterData::Find(CollectableType kind) const {
    for (const Shooter_Data& row : shooterDataList)
        if (row.collectableType == kind)
            return &row;
    return nullptr;
}

// Tells two failures apart: nullopt when the document could not be loaded, but an empty catalogue
// when it was loaded and its root has no usable list.
std::optional<CollectableCatalog> LoadCollectableCatalog(std::string_view resourcePath) {
    auto document = LoadAssetDocument(resourcePath);
    if (!document)
        return std::nullopt;
    JsonReader reader(document->File);
    CollectableCatalog catalog;
    const Json* list = RootArray(reader, document->Json, "Templates", {"Templates"});
    if (!list)
        return catalog;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string path = JsonReader::Join("/Templates", i);
        auto t = ReadTemplate(reader, (*list)[i], path);
        if (!t)
            continue;
        // Tested ahead of the insertion because emplace would also keep the first template, but
        // without a word about the second.
        if (catalog.Templates.contains(t->Kind)) {
            reader.Error(path, "a second template of the kind " + ToString(t->Kind) +
                                   "; the first one is kept");
            continue;
        }
        catalog.Templates.emplace(t->Kind, std::move(*t));
    }
    // Walks the kinds by number from 0 to SMG, so it covers the enum only while its values are
    // contiguous and SMG is the last. A gap is reported but does not fail the load.
    for (int k = 0; k <= static_cast<int>(CollectableType::SMG); ++k)
        if (!catalog.Find(static_cast<CollectableType>(k)))
            reader.Error("/Templates",
                         "no template of the kind " + ToString(static_cast<CollectableType>(k)));
    return catalog;
}

// Reads the projectiles first and then the shooter rows that refer to them by name, all gathered
// into one result.
std::optional<ShooterData> LoadShooterData(std::string_view resourcePath,
                                           std::string_view projectilesPath) {
    ShooterData data;
    // A projectile file that fails to load does not stop the shooters: the rows are still read,
    // and each model name they give is then reported as unknown.
    if (auto projectiles = LoadAssetDocument(projectilesPath)) {
        JsonReader reader(projectiles->File);
        if (const Json* list =
                RootArray(reader, projectiles->Json, "Projectiles", {"Projectiles"})) {
            for (std::size_t i = 0; i < list->size(); ++i) {
                const std::string path = JsonReader::Join("/Projectiles", i);
                auto model = ReadProjectile(reader, (*list)[i], path);
                if (!model)
                    continue;
                // Copied out because the model is moved from in the next statement, while both the
                // map key and the message still need the name.
                const std::string name = model->Name;
                if (!data.Projectiles
                         .emplace(name, std::make_shared<const ProjectileModel>(std::move(*model)))
                         .second)
                    reader.Error(path,
                                 "a second projectile named '" + name + "'; the first one is kept");
            }
        }
    }

    // Without this document the result is nullopt and the projectiles read above are dropped. With
    // a document whose root is unusable, they are returned without rows.
    auto document = LoadAssetDocument(resourcePath);
    if (!document)
        return std::nullopt;
    JsonReader reader(document->File);
    const Json* list = RootArray(reader, document->Json, "shooterDataList", {"shooterDataList"});
    if (!list)
        return data;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string path = JsonReader::Join("/shooterDataList", i);
        const Json& value = (*list)[i];
        if (!reader.ExpectObject(value, path))
            continue;
        reader.CheckKeys(value, path,
                         {"collectableType", "sprite", "model", "Damage", "fireRate", "burstRate"});
        Shooter_Data row;
        const Json* kind = reader.Member(value, path, "collectableType", true);
        if (!kind)
            continue;
        const auto parsedKind = reader.Kind(*kind, JsonReader::Join(path, "collectableType"));
        if (!parsedKind)
            continue;
        row.collectableType = *parsedKind;
        // Looked up before the row is appended, or it would find itself. The duplicate is still
        // added below, but Find answers the earlier row.
        if (data.Find(row.collectableType)) {
            reader.Warning(path, "a second row of the kind " + ToString(row.collectableType) +
                                     "; only the first one is used");
        }
        // A missing or malformed sprite leaves the default one and keeps the row; the colours fall
        // back singly.
        if (const Json* sprite = reader.Member(value, path, "sprite", true)) {
            const std::string spritePath = JsonReader::Join(path, "sprite");
            if (reader.ExpectObject(*sprite, spritePath)) {
                reader.CheckKeys(*sprite, spritePath, {"Glyph", "Color", "Background"});
                row.sprite.Glyph = reader.String(*sprite, spritePath, "Glyph", "");
                if (const Json* c = reader.Member(*sprite, spritePath, "Color", false))
                    row.sprite.Colour = reader.Colour(*c, JsonReader::Join(spritePath, "Color"))
                                            .value_or(row.sprite.Colour);
                if (const Json* c = reader.Member(*sprite, spritePath, "Background", false))
                    row.sprite.Background =
                        reader.Colour(*c, JsonReader::Join(spritePath, "Background"))
                            .value_or(row.sprite.Background);
            }
        }
        // Rows share ownership of the projectile, so several shooters can name the same one
        // without copying it. An unknown name is logged and leaves the row's model at its default,
        // and the row is kept.
        if (const Json* model = reader.Member(value, path, "model", true)) {
            if (auto name = reader.String(*model, JsonReader::Join(path, "model"))) {
                const auto it = data.Projectiles.find(*name);
                if (it != data.Projectiles.end())
                    row.model = it->second;
                else
                    reader.Error(JsonReader::Join(path, "model"),
                                 "expected the name of a projectile in " +
                                     std::string(projectilesPath) + ", got '" + *name + "'");
            }
        }
        row.Damage = reader.Int(value, path, "Damage", row.Damage, 0);
        row.fireRate = reader.Float(value, path, "fireRate", row.fireRate, 0.f);
        row.burstRate = reader.Int(value, path, "burstRate", row.burstRate, 1);
        data.shooterDataList.push_back(std::move(row));
    }
    // The same walk as in LoadCollectableCatalog, but only a warning, since a kind without a row
    // still has the values of its template.
    for (int k = 0; k <= static_cast<int>(CollectableType::SMG); ++k)
        if (!data.Find(static_cast<CollectableType>(k)))
            reader.Warning("/shooterDataList", "no row of the kind " +
                                                   ToString(static_cast<CollectableType>(k)) +
                                                   "; its shooter keeps the template's values");
    return data;
}

// Reads the boss with far more tolerance than a template: once the root is an object a model is
// returned, even if its parts, collider or animations were unusable. Callers must therefore be
// ready for empty parts and missing clips.
std::optional<BossModel> LoadBossModel(std::string_view resourcePath) {
    auto document = LoadAssetDocument(resourcePath);
    if (!document)
        return std::nullopt;
    JsonReader reader(document->File);
    const Json& root = document->Json;
    if (!reader.ExpectObject(root, ""))
        return std::nullopt;
    reader.CheckKeys(root, "",
                     {"Name", "Tag", "Parts", "Collider", "TargetOffset", "BossStartPos",
                      "BossEndPos", "TriggerPosition", "TriggerSize", "Animations"});
    BossModel boss;
    boss.Name = reader.String(root, "", "Name", "Boss");
    boss.Tag = reader.String(root, "", "Tag", boss.Tag);
    boss.Parts = ReadParts(reader, root, "");
    if (auto collider = ReadCollider(reader, root, ""))
        boss.Collider = *collider;
    boss.TargetOffset = OptionalVec3(reader, root, "", "TargetOffset", boss.TargetOffset);
    boss.BossStartPos = OptionalVec3(reader, root, "", "BossStartPos", boss.BossStartPos);
    boss.BossEndPos = OptionalVec3(reader, root, "", "BossEndPos", boss.BossEndPos);
    // BossStartPos must be read before the check below, which uses its final z as the upper bound.
    // The defaults pass, as 9 lies between 6 and 16. A position that fails is reported but kept.
    boss.TriggerPosition = OptionalVec3(reader, root, "", "TriggerPosition", boss.TriggerPosition);
    if (const Json* size = reader.Member(root, "", "TriggerSize", false))
        boss.TriggerSize = reader.Size3(*size, "/TriggerSize").value_or(boss.TriggerSize);
    // The walk ends at z = 6 in front of the hole; the final trigger must lie on the way there.
    if (boss.TriggerPosition.z <= 6.f || boss.TriggerPosition.z >= boss.BossStartPos.z)
        reader.Error("/TriggerPosition",
                     "expected a point between the walk's end (z 6) and BossStartPos");
    if (const Json* animations = reader.Member(root, "", "Animations", true);
        animations && reader.ExpectObject(*animations, "/Animations")) {
        reader.CheckKeys(*animations, "/Animations",
                         {kBossTriggers[0], kBossTriggers[1], kBossTriggers[2], kBossTriggers[3]});
        // Goes through the known triggers rather than the members of the file, so each absent clip
        // is noticed. A clip without a readable length gets no entry in the map, which differs
        // from an entry of 0 seconds.
        for (std::string_view trigger : kBossTriggers) {
            if (const Json* seconds = reader.Member(*animations, "/Animations", trigger, true))
                if (auto s = reader.Float(*seconds, JsonReader::Join("/Animations", trigger), 0.f))
                    boss.Animations.emplace(std::string(trigger), *s);
        }
    }
    return boss;
}

}  // namespace Gulpa
