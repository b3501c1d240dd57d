/*
 * Builds level objects in two stages. MakePlan checks a content record once and keeps the usable
 * props and start point in a LevelPlan, reporting what it drops. The template's callback then
 * builds from that shared plan on each instantiation, through BuildProp, without checking again.
 * AddPart and AddCollider rely on this order: they assume shapes and sizes that ColliderProblem
 * has already accepted. The plan holds both the content and the catalogue, because its props point
 * into the catalogue.
 */
#include "Game/Hole/Level/LevelContentBuilder.h"

#include <cmath>
#include <cstdio>

#include "Engine/Core/GameObject.h"
#include "Engine/Log/Debug.h"
#include "Engine/Physics/Layers.h"
#include "Engine/Physics/PrimitiveColliders.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Render/MeshRenderer.h"
#include "Game/Data/Geometry.h"
#include "Game/Data/ModelParts.h"
#include "Game/Hole/Level/Collectable.h"
#include "Game/Hole/Level/Level.h"

namespace Gulpa {

namespace {

// The finite test is needed for infinity, which would pass the comparison; NaN fails both.
bool Positive(float v) {
    return std::isfinite(v) && v > 0.f;
}
bool Finite(const Engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool IsZero(const Engine::Vector3& v) {
    return v.x == 0.f && v.y == 0.f && v.z == 0.f;
}

// Checks just the sizes that AddPart reads: three for a box, x as the diameter of a sphere, x as
// diameter and y as height of a capsule. An unused size may hold anything. The centre and rotation
// are tested first, for all shapes alike.
std::optional<std::string> PartProblem(ColliderShape shape, const Engine::Vector3& size,
                                       const Engine::Vector3& center,
                                       const Engine::Vector3& rotation) {
    if (!Finite(center) || !Finite(rotation))
        return "a collider with a non-finite centre or rotation";
    switch (shape) {
        case ColliderShape::Box:
            if (!Positive(size.x) || !Positive(size.y) || !Positive(size.z))
                return "a box collider without a positive size";
            return std::nullopt;
        case ColliderShape::Sphere:
            if (!Positive(size.x))
                return "a sphere collider without a positive diameter";
            return std::nullopt;
        case ColliderShape::Capsule:
            if (!Positive(size.x) || !Positive(size.y))
                return "a capsule collider without a positive diameter and height";
            return std::nullopt;
        case ColliderShape::Compound:
            return "a compound collider nested in a compound";
    }
    // Reached when the stored value matches none of the enumerators.
    return "a collider of unknown shape";
}

void AddPart(Engine::CompoundCollider& compound, ColliderShape shape, const Engine::Vector3& size,
             const Engine::Vector3& center, const Engine::Vector3& rotation) {
    const Engine::Quaternion turn = Engine::Euler(rotation);
    switch (shape) {
        case ColliderShape::Box:
            compound.AddBox(center, size, turn);
            break;
        case ColliderShape::Sphere:
            // Size.x is a diameter, so a size of 3 gives a radius of 1.5. The rotation is left out
            // because it cannot change a sphere about its own centre.
            compound.AddSphere(center, size.x * 0.5f);
            break;
        case ColliderShape::Capsule:
            compound.AddCapsule(center, size.x * 0.5f, size.y, turn);
            break;
        // Nothing to add: ColliderProblem refuses a compound inside a compound before a prop is
        // planned.
        case ColliderShape::Compound:
            break;
    }
}

// The collider of a template on go; a rotated simple shape becomes a compound of one part.
void AddCollider(Engine::GameObject& go, const ColliderSpec& collider) {
    if (collider.Shape == ColliderShape::Compound) {
        auto* compound = go.AddComponent<Engine::CompoundCollider>();
        for (const ColliderPart& part : collider.Parts)
            AddPart(*compound, part.Shape, part.Size, part.Center, part.Rotation);
        return;
    }
    // The simple colliders below are given a centre and sizes but no rotation, so a turned box or
    // capsule has to go through AddPart. A sphere can stay simple whatever its rotation.
    if (!IsZero(collider.Rotation) && collider.Shape != ColliderShape::Sphere) {
        auto* compound = go.AddComponent<Engine::CompoundCollider>();
        AddPart(*compound, collider.Shape, collider.Size, collider.Center, collider.Rotation);
        return;
    }
    switch (collider.Shape) {
        case ColliderShape::Box: {
            auto* box = go.AddComponent<Engine::BoxCollider>();
            box->SetCenter(collider.Center);
            box->SetSize(collider.Size);
            break;
        }
        case ColliderShape::Sphere: {
            auto* sphere = go.AddComponent<Engine::SphereCollider>();
            sphere->SetCenter(collider.Center);
            sphere->SetRadius(collider.Size.x * 0.5f);
            break;
        }
        case ColliderShape::Capsule: {
            auto* capsule = go.AddComponent<Engine::CapsuleCollider>();
            capsule->SetCenter(collider.Center);
            capsule->SetRadius(collider.Size.x * 0.5f);
            capsule->SetHeight(collider.Size.y);
            break;
        }
        case ColliderShape::Compound:
            break;
    }
}

// The look's primitives, for the window to draw.
void AddLook(Engine::GameObject& look, const CollectableSkin& skin) {
    look.AddComponent<Engine::MeshRenderer>()->Parts = RenderParts(skin.Parts);
}

// Model points into the catalogue and is valid while the LevelPlan around it holds that catalogue;
// Prop is a copy of the content's entry.
struct PlannedProp {
    LevelProp Prop;
    const CollectableTemplate* Model = nullptr;
    std::string Name;
};

// What a level's template builds, checked once.
struct LevelPlan {
    std::shared_ptr<const LevelContent> Content;
    std::shared_ptr<const CollectableCatalog> Catalog;
    std::optional<Engine::Vector3> StartPoint;
    std::vector<PlannedProp> Props;
};

// Prefers the name, then the file, then a fixed text, so that warnings and the template have
// something to show.
std::string LevelName(const LevelContent& level) {
    if (!level.Name.empty())
        return level.Name;
    return level.File.empty() ? std::string("(unnamed)") : level.File;
}

void Report(const std::string& level, const std::string& what) {
    Engine::Debug::LogWarning("Level '" + level + "': " + what);
}

// Level must not be null, as it is dereferenced here; BuildLevelTemplate puts an empty record in
// its place. A null catalogue is accepted, and then each prop is reported as having no template.
std::shared_ptr<const LevelPlan> MakePlan(std::shared_ptr<const LevelContent> level,
                                          std::shared_ptr<const CollectableCatalog> catalog) {
    auto plan = std::make_shared<LevelPlan>();
    plan->Content = std::move(level);
    plan->Catalog = std::move(catalog);
    const LevelContent& content = *plan->Content;
    const std::string name = LevelName(content);
    // Fewer than three points enclose no area, so neither the start point nor a prop could lie on
    // the ground.
    const bool hasGround = content.Outline.size() >= 3;
    if (!hasGround)
        Report(name, "the ground outline has fewer than 3 points; no prop is placed");

    if (content.LevelStartPoint) {
        const Engine::Vector3 p = *content.LevelStartPoint;
        // The outline is flat: the point's x and z are tested against it, while its height is kept
        // without being compared with anything. The finite test comes first, so that Contains gets
        // no NaN or infinity.
        if (hasGround && Finite(p) && Geometry::Contains(content.Outline, {p.x, p.z}))
            plan->StartPoint = p;
        else
            Report(name,
                   "the start point lies off the ground; skipped, the hole starts at the "
                   "origin");
    }
    if (!hasGround)
        return plan;

    plan->Props.reserve(content.Props.size());
    for (std::size_t i = 0; i < content.Props.size(); ++i) {
        const LevelProp& prop = content.Props[i];
        const std::string kind = ToString(prop.Kind);
        const std::string label = "prop " + std::to_string(i) + " (" + kind + ")";
        // The pointer refers to the catalogue held by the plan, so it outlives this loop.
        const CollectableTemplate* model = plan->Catalog ? plan->Catalog->Find(prop.Kind) : nullptr;
        if (!model) {
            Report(name, label + " has no collectable template; skipped");
            continue;
        }
        if (const auto problem = LevelContentBuilder::ColliderProblem(model->Collider)) {
            Report(name, label + " has no usable collider (" + *problem + "); skipped");
            continue;
        }
        if (!Finite(prop.Position) ||
            !Geometry::Contains(content.Outline, {prop.Position.x, prop.Position.z})) {
            Report(name, label + " lies off the ground; skipped");
            continue;
        }
        char index[24];
        std::snprintf(index, sizeof index, "%03zu", i);
        // The number is the prop's index in the content, padded to three digits: index 7 ends in
        // "_007". Skipped props leave gaps, so a built object can be matched to its record and to
        // the warnings.
        plan->Props.push_back({prop, model, kind + "_" + index});
    }
    return plan;
}

}  // namespace

// Returns the first problem found. A compound is judged by its parts alone; its own size, centre
// and rotation are not looked at, just as AddCollider does not use them.
std::optional<std::string> LevelContentBuilder::ColliderProblem(const ColliderSpec& collider) {
    if (collider.Shape != ColliderShape::Compound)
        return PartProblem(collider.Shape, collider.Size, collider.Center, collider.Rotation);
    if (collider.Parts.empty())
        return std::string("a compound collider without parts");
    for (const ColliderPart& part : collider.Parts)
        if (auto problem = PartProblem(part.Shape, part.Size, part.Center, part.Rotation))
            return problem;
    return std::nullopt;
}

Engine::GameObject* LevelContentBuilder::BuildProp(
    const std::shared_ptr<const CollectableCatalog>& catalog, const CollectableTemplate& model,
    const LevelProp& prop, const std::string& name, Engine::Transform& parent) {
    // The root takes the place, heading and scale, and Body below it inherits them. Physics and
    // score sit on Body, while the kind sits on the root, where FallenDetector finds it through
    // the parents and hides the whole prop at once.
    Engine::GameObject* root = Engine::GameObject::Create(name, &parent);
    root->GetTransform().SetLocalPosition(prop.Position);
    root->GetTransform().SetLocalEulerAngles({0.f, prop.Rotation, 0.f});
    // A scaled prop is that much more of the same thing: its score and mass go with its volume.
    const float volume = prop.Scale * prop.Scale * prop.Scale;
    if (prop.Scale != 1.f)
        root->GetTransform().SetLocalScale(Engine::Vector3(prop.Scale));
    auto* holder = root->AddComponent<CollectableHolder>();
    holder->Type = model.Kind;
    holder->FixedSkin = prop.Skin;

    Engine::GameObject* body = Engine::GameObject::Create("Body", &root->GetTransform());
    body->SetLayer(Engine::Layers::kCollectable);
    auto* collectable = body->AddComponent<Collectable>();
    // At scale 2 the volume factor is 8, so a score of 5 becomes 40; the mass below grows by the
    // same factor.
    collectable->Score = model.Score * volume;
    collectable->RandomRot = model.RandomRot;
    AddCollider(*body, model.Collider);
    auto* rigidbody = body->AddComponent<Engine::Rigidbody>();
    rigidbody->SetMass(model.Mass * volume);
    rigidbody->SetIsKinematic(!prop.Loose);

    holder->CollectableSkins.reserve(model.Skins.size());
    for (const CollectableSkin& skin : model.Skins) {
        // Looks hang below Body rather than the root, so a random heading set by Collectable turns
        // them together with the collider.
        Engine::GameObject* look = Engine::GameObject::Create(
            skin.Name.empty() ? std::string("Skin") : skin.Name, &body->GetTransform());
        auto* shape = look->AddComponent<PropShape>();
        shape->Catalog = catalog;
        // Template and Skin are plain pointers, so model must belong to the catalogue passed in;
        // that shared pointer is what keeps them valid.
        shape->Template = &model;
        shape->Skin = &skin;
        AddLook(*look, skin);
        // The order follows model.Skins, so a skin index means the same look in the catalogue and
        // in the holder.
        holder->CollectableSkins.push_back(look);
    }
    return root;
}

Engine::Template LevelContentBuilder::BuildLevelTemplate(
    std::shared_ptr<const LevelContent> level, std::shared_ptr<const CollectableCatalog> catalog) {
    if (!level)
        level = std::make_shared<LevelContent>();
    // The name is taken before level is moved into the plan.
    const std::string name = LevelName(*level);
    std::shared_ptr<const LevelPlan> plan = MakePlan(std::move(level), std::move(catalog));
    return Engine::Template{
        name, [plan](Engine::GameObject& root) {
            auto* component = root.AddComponent<Level>();
            component->Content = plan->Content;
            // Counts the planned props, not the content's: with 10 listed and 2 skipped it is 8.
            // LevelController counts down from it, so a higher number could not reach zero.
            component->CollectableCount = static_cast<int>(plan->Props.size());
            if (plan->StartPoint) {
                Engine::GameObject* start =
                    Engine::GameObject::Create("LevelStartPoint", &root.GetTransform());
                start->GetTransform().SetLocalPosition(*plan->StartPoint);
                component->LevelStartPoint = &start->GetTransform();
            }
            for (const PlannedProp& p : plan->Props)
                BuildProp(plan->Catalog, *p.Model, p.Prop, p.Name, root.GetTransform());
        }};
}

std::vector<Engine::Template> LevelContentBuilder::BuildLevelTemplates(
    const std::vector<LevelContent>& levels, std::shared_ptr<const CollectableCatalog> catalog) {
    std::vector<Engine::Template> templates;
    templates.reserve(levels.size());
    for (const LevelContent& level : levels)
        templates.push_back(BuildLevelTemplate(std::make_shared<LevelContent>(level), catalog));
    return templates;
}

}  // namespace Gulpa
