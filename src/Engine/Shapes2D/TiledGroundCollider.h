#pragma once
// The 3D ground made from a 2D polygon shape (PolygonCollider2D: path 0 the ground's outline, the
// further paths cut-outs), as static mesh colliders, one per square tile of a TiledGround, all
// on one child object named "GroundTiles" (the world's object count does not follow the ground's
// size). Rebuilding after a cut-out moved replaces only the meshes of
// the tiles the cut-out covers now or covered before: contacts with the other tiles stay, and
// bodies asleep on them sleep on. Placed in the world as CreateMesh(true, true) places the shape,
// so this object and its tiles stay at the world's origin (identity transforms).
//
// Ignoring collisions (IgnoreCollision) applies to every tile, including tiles made later for a
// larger shape. A MeshRenderer on this object is given the whole mesh (all tiles) after each
// frame in which it changed.
#include <cstddef>
#include <memory>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Object.h"
#include "Engine/Math/Vector.h"
#include "Engine/Mesh/Mesh.h"
#include "Engine/Shapes2D/TiledGround.h"

namespace Engine {

class Collider;
class GameObject;
class MeshCollider;
class PolygonCollider2D;

class TiledGroundCollider : public Component {
public:
    // Edge of a tile in world units; a change takes effect at the next Rebuild.
    float TileSize = 4.f;

    // Brings the tiles up to date with shape: all of them when its outline (or TileSize) changed,
    // otherwise those the cut-outs reach now or reached at the last call.
    void Rebuild(const PolygonCollider2D& shape);
    // Collisions between other and every tile stop (or start again).
    void IgnoreCollision(Collider& other, bool ignore);

    const TiledGround& Tiles() const { return _ground; }
    // One collider per tile (index as in Tiles()), then spare ones with empty meshes: a smaller
    // ground keeps the colliders a larger one needed.
    const std::vector<MeshCollider*>& TileColliders() const { return _colliders; }
    // Tiles whose meshes the last Rebuild replaced.
    std::size_t LastRebuiltTiles() const { return _lastRebuilt; }
    // The whole ground in one mesh, made anew when a tile changed since the last call; nullptr
    // before the first Rebuild.
    std::shared_ptr<const Mesh> CombinedMesh();

protected:
    void LateUpdate() override;

private:
    void Grow(std::size_t count);

    TiledGround _ground;
    std::vector<Vector2> _outline;
    float _builtTileSize = 0.f;
    bool _built = false;
    GameObject* _tileObject = nullptr;
    std::vector<MeshCollider*> _colliders;
    std::vector<Ref<Collider>> _ignoring;
    std::shared_ptr<const Mesh> _combined;
    bool _combinedStale = true;
    std::size_t _lastRebuilt = 0;
};

}  // namespace Engine
