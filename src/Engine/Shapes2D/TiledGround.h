#pragma once
// A ground shape split into square tiles, each with its own mesh, from which cut-outs (the hole)
// are subtracted. Moving a cut-out re-makes only the tiles its bounds cover now or covered before,
// so one move costs what the cut-out's neighbourhood costs, whatever the size of the ground; the
// other tiles keep their meshes (the same shared objects), and with them whatever rests on them.
//
// The shape is what the solid paths fill under the positive winding rule (see Tessellator.h), the
// cut-outs are clockwise paths. One convex cut-out (the usual case) is subtracted directly; any
// other set of cut-outs goes through the tessellator, tile by tile, and a cut-out wound
// counter-clockwise adds ground only inside the tiles' area. Meshes lie in the ground plane as
// the tessellator's do: (x, y) becomes (x, 0, y), normals up, counter-clockwise from above.
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "Engine/Math/Vector.h"
#include "Engine/Mesh/Mesh.h"
#include "Engine/Shapes2D/ConvexCut.h"

namespace Engine {

class TiledGround {
public:
    // Tiles with nothing of the shape in them are left out, so tile indices are dense. A size
    // that is not a positive number, or one that would make more than kMaxTiles tiles, is
    // enlarged to the smallest that makes at most kMaxTiles.
    static constexpr std::size_t kMaxTiles = 4096;

    // A new shape: every tile is made anew (with the cut-outs set before) and TileCount may
    // change; tile i of the old shape has nothing to do with tile i of the new one.
    void SetShape(std::span<const std::vector<Vector2>> solid, float tileSize);
    // The cut-outs from now on. Returns the tiles whose meshes were replaced, in increasing order:
    // among those the cut-outs' bounds reach now or reached before, the ones cut then or now.
    const std::vector<std::size_t>& SetCutOuts(std::span<const std::vector<Vector2>> cutOuts);

    std::size_t TileCount() const { return _tiles.size(); }
    float TileSize() const { return _size; }
    // Lower and upper corner of the tile's square.
    Vector2 TileMin(std::size_t tile) const { return Vector2(_tiles[tile].Min); }
    Vector2 TileMax(std::size_t tile) const { return Vector2(_tiles[tile].Max); }
    // The tile's mesh now; never null, empty where the cut-outs cover the whole tile.
    const std::shared_ptr<const Mesh>& TileMesh(std::size_t tile) const {
        return _tiles[tile].Current;
    }
    // All tiles in one mesh, in tile order.
    Mesh Combined() const;

private:
    struct Bounds {
        glm::dvec2 Min{0.0}, Max{-1.0};  // empty when Min > Max
        bool Empty() const { return Min.x > Max.x || Min.y > Max.y; }
        bool Overlaps(const Bounds& o) const {
            return !Empty() && !o.Empty() && Min.x <= o.Max.x && o.Min.x <= Max.x &&
                   Min.y <= o.Max.y && o.Min.y <= Max.y;
        }
    };
    struct Tile {
        glm::dvec2 Min{0.0}, Max{0.0};
        std::vector<ConvexPolygon> Base;  // the shape inside the square, in convex pieces
        std::vector<Bounds> BaseBounds;
        std::shared_ptr<const Mesh> Uncut;
        std::shared_ptr<const Mesh> Current;
        std::size_t Stamp = 0;
    };

    void Remake(Tile& tile);
    void CollectCovered(const Bounds& bounds);
    std::shared_ptr<const Mesh> CutDirectly(const Tile& tile);
    std::shared_ptr<const Mesh> CutWithTessellator(const Tile& tile) const;

    float _size = 1.f;
    glm::dvec2 _origin{0.0};
    std::size_t _columns = 0, _rows = 0;
    std::vector<int> _cellTile;  // per grid cell: index in _tiles, or -1
    std::vector<Tile> _tiles;

    std::vector<std::vector<Vector2>> _cutOuts;
    Bounds _cutBounds;
    ConvexPolygon _convexCut;  // the one convex cut-out, counter-clockwise; empty: none such
    std::vector<std::size_t> _changed;
    std::size_t _stamp = 0;
    PlanarTriangles _cut;  // scratch
};

}  // namespace Engine
