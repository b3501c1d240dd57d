/*
 * Gathers one frame's scene into a draw list: camera, batches of instances, particles and trails.
 * CollectScene sets the camera first, because the culling near the end reads its matrices. Visible
 * renderers, and then bodies that have no renderer, are sorted into an Accumulator, which is
 * emptied into batches in mask order. Particles and trails are added after the culling and are not
 * culled here.
 */
#include "Engine/Render/SceneDrawList.h"

#include <algorithm>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "Engine/Animation/Animator.h"
#include "Engine/Camera/Camera.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Effects/ParticleEffect.h"
#include "Engine/Loop/World.h"
#include "Engine/Physics/PrimitiveColliders.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Render/AnimatorMotion.h"
#include "Engine/Render/FrustumCulling.h"
#include "Engine/Time/Time.h"

namespace Engine {

namespace {

constexpr Color kFallbackGrey{0.62f, 0.64f, 0.68f, 1.f};
// These two counts must match the enumerators of RenderShape and MaskRole; together with lighting
// they give 3 * 7 * 2 = 42 slots, and an enumerator missing from the count would land in a wrong
// slot or past the end.
constexpr std::size_t kShapeCount = 7;
constexpr std::size_t kRoleCount = 3;

// Primitive batches indexed by mask role, shape and lighting (in drawing order); mesh batches by
// role and mesh.
struct Accumulator {
    std::array<std::vector<DrawInstance>, kRoleCount * kShapeCount * 2> Primitives;
    std::map<std::pair<MaskRole, const Mesh*>, MeshBatch> Meshes;

    static std::size_t Index(MaskRole role, RenderShape shape, bool lit) {
        // A lit sphere clipped to the mask, for example, gets slot (2 * 7 + 1) * 2 + 1 = 31. The
        // enum values serve as indices, so they must stay consecutive from zero.
        const std::size_t slot =
            static_cast<std::size_t>(role) * kShapeCount + static_cast<std::size_t>(shape);
        return slot * 2 + (lit ? 1 : 0);
    }
    std::vector<DrawInstance>& Of(RenderShape shape, bool lit, MaskRole role = MaskRole::None) {
        return Primitives[Index(role, shape, lit)];
    }
};

glm::mat4 ObjectMatrix(const MeshRenderer& renderer) {
    const glm::mat4 world = renderer.GetTransform().LocalToWorldMatrix();
    const Animator* animator = renderer.DrivingAnimator();
    if (!animator || animator->CurrentStateName().empty())
        return world;
    const glm::mat4 pivot = animator->GetTransform().LocalToWorldMatrix();
    // Read from the right: the object goes into the animator's space, is moved there and comes
    // back to the world. All parts under one animator thus move as one body around its origin,
    // instead of each around its own.
    return pivot * AnimatorMotion(*animator) * glm::inverse(pivot) * world;
}

void AddRenderer(const MeshRenderer& r, Accumulator& acc) {
    const glm::mat4 object = ObjectMatrix(r);
    const MaskRole role = r.Masking;
    // Three target lists are passed because a capsule breaks up into cylinders and spheres. For a
    // cylinder or sphere part two of them are the same list, which does no harm as each instance
    // is pushed to just one.
    for (const RenderPart& part : r.Parts)
        AppendPartInstances(part, object, acc.Of(RenderShape::Cylinder, r.Lit, role),
                            acc.Of(RenderShape::Sphere, r.Lit, role),
                            acc.Of(part.Shape, r.Lit, role));
    if (auto mesh = r.CurrentMesh(); mesh && !mesh->Empty()) {
        MeshBatch& batch = acc.Meshes[{role, mesh.get()}];
        // The batch shares ownership of the mesh, so the raw pointer used as its key stays valid
        // even if the renderer changes its mesh.
        batch.CustomMesh = mesh;
        batch.Lit = r.Lit;
        batch.Masking = role;
        batch.Instances.push_back({object, r.Colour});
    }
}

RenderPart FromCompoundPart(const CompoundCollider::Part& p) {
    RenderPart part;
    part.Offset = p.Center;
    part.Rotation = p.Rotation;
    part.Colour = kFallbackGrey;
    switch (p.Type) {
        case CompoundCollider::PartType::Box:
            part.Shape = RenderShape::Box;
            part.Size = p.Size;
            break;
        case CompoundCollider::PartType::Sphere:
            part.Shape = RenderShape::Sphere;
            part.Size = Vector3(p.Radius * 2.f);
            break;
        case CompoundCollider::PartType::Capsule:
            part.Shape = RenderShape::Capsule;
            // The height includes the round caps; AppendPartInstances subtracts them again.
            part.Size = {p.Radius * 2.f, p.Height, p.Radius * 2.f};
            break;
    }
    return part;
}

// The parts that stand for an object's solid primitive colliders.
std::vector<RenderPart> ColliderParts(const GameObject& object) {
    std::vector<RenderPart> parts;
    for (const Collider* c : object.GetComponents<Collider>()) {
        // Triggers have no solid surface to show, and disabled colliders are left out too.
        if (c->IsTrigger() || !c->IsActiveAndEnabled())
            continue;
        RenderPart part;
        part.Colour = kFallbackGrey;
        if (const auto* box = dynamic_cast<const BoxCollider*>(c)) {
            part.Shape = RenderShape::Box;
            part.Size = box->Size();
            part.Offset = box->Center();
        } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(c)) {
            part.Shape = RenderShape::Sphere;
            part.Size = Vector3(sphere->Radius() * 2.f);
            part.Offset = sphere->Center();
        } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(c)) {
            part.Shape = RenderShape::Capsule;
            part.Size = {capsule->Radius() * 2.f, capsule->Height(), capsule->Radius() * 2.f};
            part.Offset = capsule->Center();
            // The capsule shape runs along y, so the other two directions need a quarter turn. The
            // offset is not affected, since PartMatrix and AppendPartInstances rotate before they
            // translate.
            if (capsule->Direction() == CapsuleAxis::X)
                part.Rotation = Euler({0.f, 0.f, 90.f});
            else if (capsule->Direction() == CapsuleAxis::Z)
                part.Rotation = Euler({90.f, 0.f, 0.f});
        } else if (const auto* compound = dynamic_cast<const CompoundCollider*>(c)) {
            for (const auto& p : compound->Parts())
                parts.push_back(FromCompoundPart(p));
            // A compound has already added its parts, so the shared push_back below must be
            // skipped.
            continue;
        } else {
            continue;
        }
        parts.push_back(part);
    }
    return parts;
}

// Walks the active tree; returns whether a renderer lives in it. Objects with a body and no
// renderer above or below them are drawn from their colliders.
bool VisitForFallback(GameObject& object, bool rendered, Accumulator& acc) {
    if (!object.ActiveInHierarchy())
        return false;
    // Visible is not looked at, so a renderer hidden through that flag still keeps its object from
    // being drawn as grey colliders.
    const bool own = object.GetComponent<MeshRenderer>() != nullptr;
    bool below = false;
    Transform& t = object.GetTransform();
    // The recursive call stands before the || on purpose: the other way round, the first child
    // with a renderer would stop its later siblings from being visited, and their bodies would go
    // undrawn.
    for (std::size_t i = 0; i < t.ChildCount(); ++i)
        below = VisitForFallback(t.GetChild(i).GetGameObject(), rendered || own, acc) || below;
    // This has to follow the loop, because only then is it known whether a renderer lives below.
    if (!rendered && !own && !below && object.GetComponent<Rigidbody>()) {
        const glm::mat4 m = t.LocalToWorldMatrix();
        for (const RenderPart& part : ColliderParts(object))
            AppendPartInstances(part, m, acc.Of(RenderShape::Cylinder, true),
                                acc.Of(RenderShape::Sphere, true), acc.Of(part.Shape, true));
    }
    return own || below;
}

void AddParticles(SceneDrawList& out) {
    for (const ParticleEffect* effect : ParticleEffect::All())
        for (const Particle& p : effect->Particles())
            out.Particles.push_back({p.Position, p.Size, p.Tint});
}

void AddTrails(SceneDrawList& out) {
    // Read once, so that all trails are cut off and faded against the same time.
    const double now = Time::GameTime();
    for (const TrailRenderer* trail : TrailRenderer::All()) {
        TrailStrip strip;
        strip.Points = trail->Points(now);
        // A strip needs at least two points to have any length.
        if (strip.Points.size() < 2)
            continue;
        strip.Colour = trail->Colour;
        strip.Width = trail->Width;
        strip.Lifetime = trail->Lifetime;
        strip.Now = now;
        out.Trails.push_back(std::move(strip));
    }
}

void SetCamera(Vector2 screenSize, SceneDrawList& out) {
    Camera* camera = Camera::Main();
    // With no main camera the first one in the list stands in.
    if (!camera && !Camera::AllCameras().empty())
        camera = Camera::AllCameras().front();
    out.HasCamera = camera != nullptr;
    // The matrices keep their earlier values here, so readers must check HasCamera before using
    // them.
    if (!camera)
        return;
    // A window of zero height gets an aspect of 1 instead of a division by zero.
    const float aspect = screenSize.y > 0.f ? screenSize.x / screenSize.y : 1.f;
    out.View = camera->ViewMatrix();
    out.Projection = camera->ProjectionMatrix(aspect);
    out.CameraPosition = camera->GetTransform().Position();
    out.Background = camera->BackgroundColor();
}

}  // namespace

std::size_t SceneDrawList::InstanceCount() const {
    // Counts what is drawn, not scene objects: one capsule adds up to three, while particles and
    // trails are not included.
    std::size_t n = 0;
    for (const MeshBatch& b : Batches)
        n += b.Instances.size();
    return n;
}

void AppendPartInstances(const RenderPart& part, const glm::mat4& objectMatrix,
                         std::vector<DrawInstance>& cylinders, std::vector<DrawInstance>& spheres,
                         std::vector<DrawInstance>& same) {
    if (part.Shape != RenderShape::Capsule) {
        same.push_back({objectMatrix * PartMatrix(part), part.Colour});
        return;
    }
    // A capsule: a wall between the centres of its caps, and a sphere at each.
    const float diameter = part.Size.x;
    // Size (1, 3, 1) gives a wall of 2 with sphere centres at -1 and 1, so the caps reach 1.5 each
    // way and the total is 3 again. When the height does not exceed the diameter, the wall is zero
    // and both spheres fall on the centre.
    const float wall = std::max(part.Size.y - diameter, 0.f);
    // The size is kept out of this matrix; scaling the caps by it would stretch them into
    // ellipsoids.
    const glm::mat4 placed =
        objectMatrix * glm::translate(glm::mat4(1.f), part.Offset) * glm::mat4_cast(part.Rotation);
    if (wall > 0.f)
        cylinders.push_back({glm::scale(placed, {diameter, wall, diameter}), part.Colour});
    for (float end : {-0.5f, 0.5f})
        spheres.push_back(
            {glm::scale(glm::translate(placed, {0.f, end * wall, 0.f}), Vector3(diameter)),
             part.Colour});
}

void CollectScene(Vector2 screenSize, SceneDrawList& out) {
    for (MeshBatch& b : out.Batches)
        b.Instances.clear();
    out.Batches.clear();
    out.Particles.clear();
    out.Trails.clear();
    SetCamera(screenSize, out);

    Accumulator acc;
    for (const MeshRenderer* r : MeshRenderer::All())
        if (r->Visible)
            AddRenderer(*r, acc);
    // Starts at the roots with no renderer above; the walk passes that knowledge down the tree.
    if (World::Exists())
        for (GameObject* root : World::Current().Roots())
            VisitForFallback(*root, false, acc);

    // Not the enum's order: masks come first so that their areas are in the list before whatever
    // is clipped to them, which comes last.
    for (MaskRole role : {MaskRole::Mask, MaskRole::None, MaskRole::ClippedToMask}) {
        for (std::size_t s = 0; s < kShapeCount; ++s)
            for (bool lit : {false, true}) {
                auto& instances =
                    acc.Primitives[Accumulator::Index(role, static_cast<RenderShape>(s), lit)];
                if (instances.empty())
                    continue;
                MeshBatch batch;
                batch.Shape = static_cast<RenderShape>(s);
                batch.Lit = lit;
                batch.Masking = role;
                batch.Instances = std::move(instances);
                out.Batches.push_back(std::move(batch));
            }
        // Each mesh batch matches exactly one of the three passes, so it is moved from just once.
        // Within a role the batches follow the map's order, which goes by mesh address and can
        // differ between runs.
        for (auto& [key, batch] : acc.Meshes)
            if (key.first == role)
                out.Batches.push_back(std::move(batch));
    }
    CullToFrustum(out);
    AddParticles(out);
    AddTrails(out);
}

// Starts from an empty list each time; a caller that collects every frame can keep one list and
// use the other overload to reuse its storage.
SceneDrawList CollectScene(Vector2 screenSize) {
    SceneDrawList list;
    CollectScene(screenSize, list);
    return list;
}

}  // namespace Engine
