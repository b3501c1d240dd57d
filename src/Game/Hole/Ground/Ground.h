#pragma once
// The ground of the gameplay scene and its three colliders: a solid box under the whole level
// (GroundCollider), the 2D shape of the ground outline minus the hole (Ground2dCollider, in its
// own plane: world x -> 2D x, world z -> 2D y), and the tiled mesh colliders built from that shape
// (GeneratedMeshCollider) that the hole rebuilds, near itself, whenever it moves. At every level
// load the ground takes the loaded level's outline, and with it the level's limit for the hole
// (Bounds) and the screen mask of the whole outline (Mask) inside which the hole's pit may be
// drawn.
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Math/Vector.h"
#include "Engine/Physics/PrimitiveColliders.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Shapes2D/PolygonCollider2D.h"
#include "Engine/Shapes2D/TiledGroundCollider.h"
#include "Game/Hole/Ground/LevelBounds.h"

namespace Gulpa {

class HoleController;

class Ground : public Engine::Component {
public:
    static constexpr float kThickness = 1.f;  // of the solid box below the surface (y = 0)

    Engine::BoxCollider* GroundCollider = nullptr;
    Engine::PolygonCollider2D* Ground2dCollider = nullptr;
    Engine::TiledGroundCollider* GeneratedMeshCollider = nullptr;
    HoleController* Hole = nullptr;
    LevelBounds* Bounds = nullptr;
    Engine::MeshRenderer* Mask = nullptr;

    // Path 0 of the 2D shape (counter-clockwise), the solid box over its bounds, the hole's limit
    // and the mask; the hole rebuilds the cut mesh in the next physics step.
    void SetOutline(std::vector<Engine::Vector2> outline);
    // The outline of the level that Profile.Level names (the level table's content rule).
    void ApplyLevelOutline();

    // Builds the ground objects under parent (nullptr: the scene's top level).
    static Ground* Create(Engine::Transform* parent, std::vector<Engine::Vector2> outline);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// A regular polygon of the given radius around the origin, clockwise (a cut-out under the positive
// winding rule), for the hole's own 2D outline.
std::vector<Engine::Vector2> HoleOutline(int points, float radius = 0.5f);

}  // namespace Gulpa
