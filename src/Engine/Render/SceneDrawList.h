#pragma once
// One frame of the 3D scene as the window draws it, collected from the engine's objects without
// any graphics API: the main camera's matrices, one batch per primitive shape (and per mesh) with
// an instance (model matrix, colour) for every part that uses it, the particles as camera-facing
// sprites and the trails as ribbons. The number of batches depends on the shapes in use, never on
// the number of objects, so one instanced draw per batch draws a whole level.
//
// Objects with a body and a solid collider but no MeshRenderer in their tree are drawn from their
// colliders in a neutral grey, so that nothing that takes part in the game is invisible.
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector.h"
#include "Engine/Mesh/Mesh.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/TrailRenderer.h"

namespace Engine {

class Camera;

struct DrawInstance {
    glm::mat4 Model{1.f};
    Color Colour = Color::White();
};

struct MeshBatch {
    // The unit primitive drawn, or (when CustomMesh is set) that mesh.
    RenderShape Shape = RenderShape::Box;
    std::shared_ptr<const Engine::Mesh> CustomMesh;
    bool Lit = true;
    MaskRole Masking = MaskRole::None;
    std::vector<DrawInstance> Instances;
};

struct Billboard {
    Vector3 Position{0.f};
    float Size = 0.1f;
    Color Colour = Color::White();
};

struct TrailStrip {
    std::vector<TrailPoint> Points;  // oldest first
    Color Colour = Color::White();
    float Width = 0.1f;
    float Lifetime = 0.3f;
    double Now = 0.0;
};

struct SceneDrawList {
    bool HasCamera = false;
    glm::mat4 View{1.f};
    glm::mat4 Projection{1.f};
    Vector3 CameraPosition{0.f};
    Color Background{0.19f, 0.3f, 0.47f, 1.f};
    // Only non-empty ones, in drawing order: the masks, then the ordinary batches, then the
    // batches clipped to the masks.
    std::vector<MeshBatch> Batches;
    std::vector<Billboard> Particles;
    std::vector<TrailStrip> Trails;

    std::size_t InstanceCount() const;
};

// Collects the frame from the live renderers, effects, trails and the main camera (or the first
// live camera), without the instances the camera cannot see.
SceneDrawList CollectScene(Vector2 screenSize);

// Appends the instances of one part placed by objectMatrix: one for most shapes, three for a
// capsule (its wall and two end spheres). Exposed for tests.
void AppendPartInstances(const RenderPart& part, const glm::mat4& objectMatrix,
                         std::vector<DrawInstance>& cylinders, std::vector<DrawInstance>& spheres,
                         std::vector<DrawInstance>& same);

// Collects into an existing list (reusing its storage).
void CollectScene(Vector2 screenSize, SceneDrawList& out);

}  // namespace Engine
