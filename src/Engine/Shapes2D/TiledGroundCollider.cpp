/*
 * Keeps one mesh collider per ground tile in step with a 2D shape. Rebuild places the paths in the
 * world, remakes the grid if the outline or tile size differs, applies the cut-outs and hands the
 * replaced meshes to the colliders. LateUpdate then merges the tiles for the renderer, so several
 * rebuilds in a frame cost one merge.
 */
#include "Engine/Shapes2D/TiledGroundCollider.h"

#include <algorithm>

#include "Engine/Core/GameObject.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Shapes2D/PolygonCollider2D.h"

namespace Engine {

void TiledGroundCollider::Rebuild(const PolygonCollider2D& shape) {
    std::vector<Vector2> outline = shape.PlacedPath(0, true, true);
    std::vector<std::vector<Vector2>> cutOuts;
    for (std::size_t i = 1; i < shape.PathCount(); ++i)
        cutOuts.push_back(shape.PlacedPath(i, true, true));

    // The outline is compared as placed in the world, so moving the shape's object also remakes
    // every tile.
    const bool reshaped = !_built || outline != _outline || TileSize != _builtTileSize;
    if (reshaped) {
        _ground.SetShape(std::span(&outline, 1), TileSize);
        _outline = std::move(outline);
        _builtTileSize = TileSize;
        _built = true;
    }
    const std::vector<std::size_t>& changed = _ground.SetCutOuts(cutOuts);
    // Comes before the loops below, which index _colliders by tile.
    Grow(_ground.TileCount());
    if (reshaped) {
        // After a reshape the changed list is not enough, since every tile is new; colliders past
        // the last tile lose their mesh.
        for (std::size_t i = 0; i < _colliders.size(); ++i)
            _colliders[i]->SetSharedMesh(i < _ground.TileCount() ? _ground.TileMesh(i) : nullptr);
        _lastRebuilt = _colliders.size();
    } else {
        for (std::size_t i : changed)
            _colliders[i]->SetSharedMesh(_ground.TileMesh(i));
        _lastRebuilt = changed.size();
    }
    if (_lastRebuilt > 0)
        _combinedStale = true;
}

void TiledGroundCollider::Grow(std::size_t count) {
    // Empty references go first, because the loop below dereferences each entry.
    std::erase_if(_ignoring, [](const Ref<Collider>& c) { return !c; });
    if (_colliders.size() >= count)
        return;
    if (!_tileObject) {
        _tileObject = GameObject::Create("GroundTiles", &GetTransform());
        _tileObject->SetLayer(GetGameObject().Layer());
    }
    while (_colliders.size() < count) {
        auto* collider = _tileObject->AddComponent<MeshCollider>();
        for (const Ref<Collider>& other : _ignoring)
            Physics::IgnoreCollision(*collider, *other, true);
        _colliders.push_back(collider);
    }
}

void TiledGroundCollider::IgnoreCollision(Collider& other, bool ignore) {
    // The list holds each collider once, so a single erase is enough to forget it.
    const auto known = std::find(_ignoring.begin(), _ignoring.end(), Ref<Collider>(&other));
    if (ignore && known == _ignoring.end())
        _ignoring.emplace_back(&other);
    else if (!ignore && known != _ignoring.end())
        _ignoring.erase(known);
    for (MeshCollider* tile : _colliders)
        Physics::IgnoreCollision(other, *tile, ignore);
}

std::shared_ptr<const Mesh> TiledGroundCollider::CombinedMesh() {
    // A new mesh object replaces the old one, so earlier callers keep theirs intact.
    if (_built && _combinedStale) {
        _combined = std::make_shared<const Mesh>(_ground.Combined());
        _combinedStale = false;
    }
    return _combined;
}

void TiledGroundCollider::LateUpdate() {
    if (!_combinedStale)
        return;
    if (auto* renderer = GetComponent<MeshRenderer>())
        renderer->SharedMesh = CombinedMesh();
}

}  // namespace Engine
