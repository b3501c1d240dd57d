#pragma once
// What the window draws of an object: a model made of primitives (boxes, spheres, cylinders,
// capsules, open tubes, flat rings and discs), each placed in the object's space with its own
// colour, and/or a triangle mesh drawn with the renderer's colour. Nothing is drawn here; the
// front-end collects every live renderer (see SceneDrawList) once a frame.
//
// A renderer is drawn while it is active and enabled and Visible is set. The mesh is either set
// directly (SharedMesh) or, with FollowMeshCollider, always the current mesh of the MeshCollider
// on the same object, so that a mesh the physics replaces is drawn as it is now.
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "Engine/Core/Component.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector.h"
#include "Engine/Mesh/Mesh.h"

namespace Engine {

class Animator;

// Unit primitives: a box of edge 1; a sphere of diameter 1; a cylinder, tube (no caps) and
// capsule of diameter 1 and height 1 along y, centred; a flat ring (outer diameter 1, inner 0.9)
// and disc of diameter 1 in the xz plane, facing up.
enum class RenderShape { Box, Sphere, Cylinder, Capsule, Tube, Ring, Disc };

struct RenderPart {
    RenderShape Shape = RenderShape::Box;
    // Full extents: a box's edges; a sphere's diameter (x); the diameter (x) and height (y) of
    // the round shapes. A capsule keeps round caps whatever its proportions.
    Vector3 Size{1.f};
    Vector3 Offset{0.f};
    Quaternion Rotation = IdentityRotation();
    Color Colour = Color::White();
};

// Screen masks: a Mask renderer draws nothing itself but marks the screen area it covers, and a
// renderer ClippedToMask shows only inside that area (the hole's pit only where the ground is, so
// that nothing of it hangs in the void past the ground's edge).
enum class MaskRole { None, Mask, ClippedToMask };

class MeshRenderer : public Component {
public:
    std::vector<RenderPart> Parts;
    std::shared_ptr<const Mesh> SharedMesh;
    bool FollowMeshCollider = false;
    Color Colour = Color::White();  // of the mesh
    bool Visible = true;
    // Unlit renderers keep their colour whatever the light (dark pits, glowing effects).
    bool Lit = true;
    MaskRole Masking = MaskRole::None;

    // The mesh to draw now (the collider's with FollowMeshCollider), or nullptr.
    std::shared_ptr<const Mesh> CurrentMesh() const;
    // The animator on this object or above it whose state moves the model, if any.
    Animator* DrivingAnimator() const;

    // Live renderers in the order they were enabled.
    static const std::vector<MeshRenderer*>& All();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Where a unit primitive goes for a part: object space, before the object's matrix. A capsule is
// not a scaled unit shape; see AppendPartMatrices.
glm::mat4 PartMatrix(const RenderPart& part);

}  // namespace Engine
