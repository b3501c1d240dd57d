/*
 * Splits a tessellated ground into grid squares and subtracts cut-outs from the affected squares
 * only. SetShape distributes the filled triangles over the grid as convex pieces and stores an
 * uncut mesh per tile. SetCutOuts gathers the tiles under the old and new bounds, and Remake gives
 * each its uncut mesh or a freshly cut one. Remake reads the cut-out members, so these must be up
 * to date before it runs. Whether a tile changed is decided by comparing mesh pointers, which is
 * why untouched tiles must get back the very same Uncut object.
 */
#include "Engine/Shapes2D/TiledGround.h"

#include <algorithm>
#include <cmath>

#include "Engine/Shapes2D/Tessellator.h"

namespace Engine {

namespace {

// Fan triangles thinner than this (twice their area, square world units) are dropped.
constexpr double kMinTwiceArea = 1e-9;

glm::dvec2 Flat(const Vector3& v) {
    return {v.x, v.z};
}

// The part of a convex polygon inside the axis-aligned square min..max.
void ClipToSquare(ConvexPolygon& polygon, glm::dvec2 min, glm::dvec2 max, ConvexPolygon& scratch) {
    // The corners run counter-clockwise, so the inside of the square is on the left of each edge,
    // the side KeepLeftOf keeps.
    const glm::dvec2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
    for (int i = 0; i < 4 && !polygon.empty(); ++i) {
        KeepLeftOf(polygon, corners[i], corners[(i + 1) % 4], scratch);
        polygon.swap(scratch);
    }
}

// Appends a counter-clockwise convex polygon as a fan of up-facing triangles.
void AppendFan(const ConvexPolygon& polygon, Mesh& mesh) {
    if (polygon.size() < 3)
        return;
    const auto first = static_cast<std::uint32_t>(mesh.Vertices.size());
    for (const glm::dvec2& p : polygon)
        mesh.Vertices.emplace_back(static_cast<float>(p.x), 0.f, static_cast<float>(p.y));
    // Four corners give the fan (0, 1, 2), (0, 2, 3), written as (0, 2, 1), (0, 3, 2). A skipped
    // thin triangle still leaves its points in the mesh, so first + i stays valid for the others.
    for (std::uint32_t i = 1; i + 1 < polygon.size(); ++i) {
        const glm::dvec2 a = polygon[0], b = polygon[i], c = polygon[i + 1];
        if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) <= kMinTwiceArea)
            continue;
        // Counter-clockwise in the x/y plane is clockwise seen from above the ground plane.
        mesh.Triangles.insert(mesh.Triangles.end(), {first, first + i + 1, first + i});
    }
}

// Appends counter-clockwise triangles of the x/y plane as up-facing ones.
void AppendTriangles(const PlanarTriangles& planar, Mesh& mesh) {
    // A piece the cut-out covers has no triangles; returning here keeps unused points out of the
    // mesh.
    if (planar.Triangles.empty())
        return;
    const auto first = static_cast<std::uint32_t>(mesh.Vertices.size());
    for (const glm::dvec2& p : planar.Points)
        mesh.Vertices.emplace_back(static_cast<float>(p.x), 0.f, static_cast<float>(p.y));
    const std::vector<std::uint32_t>& t = planar.Triangles;
    for (std::size_t i = 0; i < t.size(); i += 3)
        mesh.Triangles.insert(mesh.Triangles.end(),
                              {first + t[i], first + t[i + 2], first + t[i + 1]});
}

void FinishMesh(Mesh& mesh) {
    mesh.Normals.assign(mesh.Vertices.size(), Vector3(0.f, 1.f, 0.f));
}

}  // namespace

void TiledGround::SetShape(std::span<const std::vector<Vector2>> solid, float tileSize) {
    // Cleared before tessellating, so that an empty shape ends with no tiles and CollectCovered
    // has nothing to look up.
    _tiles.clear();
    _cellTile.clear();
    _columns = _rows = 0;
    const Mesh filled = TessellatePositive(solid);
    if (filled.Empty())
        return;

    glm::dvec2 lo = Flat(filled.Vertices.front()), hi = lo;
    for (const Vector3& v : filled.Vertices) {
        lo = glm::min(lo, Flat(v));
        hi = glm::max(hi, Flat(v));
    }
    // The lower bound keeps the size above zero for a degenerate extent; the divisions below
    // depend on that.
    const glm::dvec2 extent = glm::max(hi - lo, glm::dvec2(1e-6));
    // Never more than kMaxTiles: the square root of the area per tile, then up until it fits.
    double size = std::isfinite(tileSize) && tileSize > 0.f ? tileSize : 0.0;
    const double smallest = std::sqrt(extent.x * extent.y / static_cast<double>(kMaxTiles));
    size = std::max(size, smallest);
    // Rounding up to whole columns and rows can overshoot: a 100 by 60 ground starts at size
    // 1.2103 with 83 * 50 = 4150 tiles, and two enlargements bring it to 81 * 49 = 3969.
    while (std::ceil(extent.x / size) * std::ceil(extent.y / size) > static_cast<double>(kMaxTiles))
        size *= 1.01;
    _size = static_cast<float>(size);
    _origin = lo;
    _columns = static_cast<std::size_t>(std::max(1.0, std::ceil(extent.x / size)));
    _rows = static_cast<std::size_t>(std::max(1.0, std::ceil(extent.y / size)));

    // Every triangle of the whole shape, cut into the squares it spans.
    std::vector<std::vector<ConvexPolygon>> cells(_columns * _rows);
    ConvexPolygon piece, scratch;
    for (std::size_t t = 0; t < filled.Triangles.size(); t += 3) {
        const glm::dvec2 a = Flat(filled.Vertices[filled.Triangles[t]]);
        const glm::dvec2 b = Flat(filled.Vertices[filled.Triangles[t + 1]]);
        const glm::dvec2 c = Flat(filled.Vertices[filled.Triangles[t + 2]]);
        const glm::dvec2 tmin = glm::min(a, glm::min(b, c)), tmax = glm::max(a, glm::max(b, c));
        auto cell = [&](double v, double o, std::size_t count) {
            // A point on the far edge falls one cell past the end and is pulled back: with extent
            // 8 and size 4, floor(8 / 4) = 2 becomes 1.
            const double i = std::floor((v - o) / size);
            return static_cast<std::size_t>(std::clamp(i, 0.0, static_cast<double>(count - 1)));
        };
        // Visits the cells of the triangle's bounding box; those the triangle itself misses or
        // merely touches clip to no area and are dropped below.
        for (std::size_t row = cell(tmin.y, lo.y, _rows); row <= cell(tmax.y, lo.y, _rows); ++row)
            for (std::size_t col = cell(tmin.x, lo.x, _columns);
                 col <= cell(tmax.x, lo.x, _columns); ++col) {
                const glm::dvec2 min = lo + glm::dvec2(col, row) * size;
                // The triangles come clockwise in x/y (up-facing in the ground plane).
                piece = {a, c, b};
                ClipToSquare(piece, min, min + size, scratch);
                if (piece.size() >= 3 && TwiceArea(piece) > kMinTwiceArea)
                    cells[row * _columns + col].push_back(piece);
            }
    }

    _cellTile.assign(cells.size(), -1);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].empty())
            continue;
        // Tiles are numbered in row order over the occupied cells, so cell and tile indices differ
        // once a cell is empty.
        _cellTile[i] = static_cast<int>(_tiles.size());
        Tile& tile = _tiles.emplace_back();
        // Cells are stored row by row: with 5 columns, cell 7 is column 2 of row 1.
        tile.Min = lo + glm::dvec2(i % _columns, i / _columns) * size;
        tile.Max = tile.Min + size;
        tile.Base = std::move(cells[i]);
        // A tile wholly inside the shape is one square rather than the slivers it was cut from.
        double area = 0.0;
        for (const ConvexPolygon& p : tile.Base)
            area += TwiceArea(p);
        // The pieces do not overlap, so their doubled areas add up to 2 * size * size for a full
        // square: 32 at size 4, with a tolerance of 0.000016.
        if (std::abs(area - 2.0 * size * size) < 1e-6 * size * size)
            tile.Base = {{tile.Min, {tile.Max.x, tile.Min.y}, tile.Max, {tile.Min.x, tile.Max.y}}};
        Mesh uncut;
        for (const ConvexPolygon& p : tile.Base) {
            // BaseBounds runs parallel to Base and CutDirectly reads both with one index, so it is
            // filled only after Base may have been replaced by the square.
            Bounds& b = tile.BaseBounds.emplace_back();
            b.Min = b.Max = p.front();
            for (const glm::dvec2& v : p) {
                b.Min = glm::min(b.Min, v);
                b.Max = glm::max(b.Max, v);
            }
            AppendFan(p, uncut);
        }
        FinishMesh(uncut);
        tile.Uncut = std::make_shared<const Mesh>(std::move(uncut));
        // Cut-outs from an earlier SetCutOuts still apply, so a new tile may start out cut.
        Remake(tile);
    }
}

const std::vector<std::size_t>& TiledGround::SetCutOuts(
    std::span<const std::vector<Vector2>> cutOuts) {
    _changed.clear();
    // A fresh stamp marks the tiles gathered in this call, so one lying under both old and new
    // bounds is listed once. New tiles carry stamp 0, which no call uses.
    ++_stamp;
    // Has to run before _cutBounds is overwritten, or tiles the cut-outs have left would stay cut.
    CollectCovered(_cutBounds);  // put back what the old cut-outs took

    _cutOuts.assign(cutOuts.begin(), cutOuts.end());
    _cutBounds = {};
    bool first = true;
    for (const auto& path : _cutOuts)
        for (const Vector2& p : path) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                continue;
            const glm::dvec2 d(p);
            // The empty bounds (0 to -1) are no neutral start for min and max, so the first finite
            // point sets both corners.
            _cutBounds.Min = first ? d : glm::min(_cutBounds.Min, d);
            _cutBounds.Max = first ? d : glm::max(_cutBounds.Max, d);
            first = false;
        }
    _convexCut.clear();
    // Reversed because TriangulateDifference wants the cut-out counter-clockwise. If _convexCut
    // stays empty, Remake uses the tessellator.
    if (_cutOuts.size() == 1 && IsClockwiseConvex(_cutOuts.front()))
        for (auto it = _cutOuts.front().rbegin(); it != _cutOuts.front().rend(); ++it)
            _convexCut.emplace_back(*it);
    CollectCovered(_cutBounds);

    // The two gathering passes append one after the other, so the list is not yet in increasing
    // order.
    std::sort(_changed.begin(), _changed.end());
    // A tile the cut-outs' bounds reach without cutting it keeps its uncut mesh: not a change.
    std::erase_if(_changed, [this](std::size_t i) {
        // Holding the old mesh keeps its address from being reused by the new one, which would
        // make a changed tile look unchanged. The predicate does the remaking itself, once per
        // listed tile.
        const std::shared_ptr<const Mesh> before = _tiles[i].Current;
        Remake(_tiles[i]);
        return _tiles[i].Current == before;
    });
    return _changed;
}

void TiledGround::CollectCovered(const Bounds& bounds) {
    if (bounds.Empty() || _tiles.empty())
        return;
    const double size = _size;
    auto cell = [&](double v, double o, std::size_t count) -> long long {
        // Clamping to one cell outside the grid, not to its border, keeps distant cut-outs from
        // selecting border tiles: with size 4 and origin 0, x from -10 to -5 gives c0 = 0 and c1 =
        // -1, an empty range. It also bounds the value before the integer cast.
        const double i = std::floor((v - o) / size);
        return static_cast<long long>(std::clamp(i, -1.0, static_cast<double>(count)));
    };
    const long long c0 = std::max(0LL, cell(bounds.Min.x, _origin.x, _columns));
    const long long c1 = std::min<long long>(static_cast<long long>(_columns) - 1,
                                             cell(bounds.Max.x, _origin.x, _columns));
    const long long r0 = std::max(0LL, cell(bounds.Min.y, _origin.y, _rows));
    const long long r1 = std::min<long long>(static_cast<long long>(_rows) - 1,
                                             cell(bounds.Max.y, _origin.y, _rows));
    for (long long r = r0; r <= r1; ++r)
        for (long long c = c0; c <= c1; ++c) {
            const int t =
                _cellTile[static_cast<std::size_t>(r) * _columns + static_cast<std::size_t>(c)];
            if (t < 0 || _tiles[static_cast<std::size_t>(t)].Stamp == _stamp)
                continue;
            _tiles[static_cast<std::size_t>(t)].Stamp = _stamp;
            _changed.push_back(static_cast<std::size_t>(t));
        }
}

void TiledGround::Remake(Tile& tile) {
    Bounds square;
    square.Min = tile.Min;
    square.Max = tile.Max;
    // Empty cut bounds overlap nothing, so removing the cut-outs brings back the shared uncut
    // mesh.
    if (!_cutBounds.Overlaps(square))
        tile.Current = tile.Uncut;
    else if (!_convexCut.empty())
        tile.Current = CutDirectly(tile);
    else
        tile.Current = CutWithTessellator(tile);
}

std::shared_ptr<const Mesh> TiledGround::CutDirectly(const Tile& tile) {
    Mesh mesh;
    bool cut = false;
    for (std::size_t i = 0; i < tile.Base.size(); ++i) {
        if (!tile.BaseBounds[i].Overlaps(_cutBounds)) {
            AppendFan(tile.Base[i], mesh);
            continue;
        }
        // True with no triangles means this piece is covered: it adds nothing to the mesh but
        // still counts as a cut.
        if (TriangulateDifference(tile.Base[i], _convexCut, _cut)) {
            cut = true;
            AppendTriangles(_cut, mesh);
        } else {
            AppendFan(tile.Base[i], mesh);
        }
    }
    // Returning the shared mesh instead of an equal copy lets SetCutOuts see that nothing changed.
    if (!cut)
        return tile.Uncut;
    FinishMesh(mesh);
    return std::make_shared<const Mesh>(std::move(mesh));
}

std::shared_ptr<const Mesh> TiledGround::CutWithTessellator(const Tile& tile) const {
    std::vector<std::vector<Vector2>> paths;
    paths.reserve(tile.Base.size() + _cutOuts.size());
    // Each counter-clockwise piece winds +1 around its inside; a clockwise cut-out brings that to
    // 0 and so removes it.
    for (const ConvexPolygon& p : tile.Base) {
        auto& path = paths.emplace_back();
        for (const glm::dvec2& v : p)
            path.emplace_back(v);
    }
    paths.insert(paths.end(), _cutOuts.begin(), _cutOuts.end());
    const Mesh cut = TessellatePositive(paths);
    // A counter-clockwise cut-out may fill past the tile: keep the tile's square only.
    Mesh mesh;
    ConvexPolygon piece, scratch;
    for (std::size_t t = 0; t < cut.Triangles.size(); t += 3) {
        // The tessellator's triangles are clockwise in x/y, so two corners are swapped to suit
        // ClipToSquare and AppendFan.
        piece = {Flat(cut.Vertices[cut.Triangles[t]]), Flat(cut.Vertices[cut.Triangles[t + 2]]),
                 Flat(cut.Vertices[cut.Triangles[t + 1]])};
        ClipToSquare(piece, tile.Min, tile.Max, scratch);
        AppendFan(piece, mesh);
    }
    FinishMesh(mesh);
    return std::make_shared<const Mesh>(std::move(mesh));
}

Mesh TiledGround::Combined() const {
    Mesh all;
    std::size_t vertices = 0, indices = 0;
    for (const Tile& tile : _tiles) {
        vertices += tile.Current->Vertices.size();
        indices += tile.Current->Triangles.size();
    }
    all.Vertices.reserve(vertices);
    all.Triangles.reserve(indices);
    for (const Tile& tile : _tiles) {
        // Indices shift by the vertices already merged: after a tile with 4 vertices, index 2 of
        // the next becomes 6.
        const auto first = static_cast<std::uint32_t>(all.Vertices.size());
        all.Vertices.insert(all.Vertices.end(), tile.Current->Vertices.begin(),
                            tile.Current->Vertices.end());
        for (std::uint32_t i : tile.Current->Triangles)
            all.Triangles.push_back(first + i);
    }
    FinishMesh(all);
    return all;
}

}  // namespace Engine
