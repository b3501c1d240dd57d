/*
 * Builds the unit shapes from a few pieces: quads for the box and sphere, and a wall and flat
 * annuli for the rest. Each piece appends to a mesh and takes its starting index from the current
 * vertex count, so pieces can be combined in one mesh. Unit builds the shapes on its first call
 * and hands out references to them.
 */
#include "Engine/Render/PrimitiveMeshes.h"

#include <cmath>
#include <numbers>

namespace Engine::PrimitiveMeshes {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Positions and normals are pushed together so that one index serves both arrays.
void AddVertex(Mesh& m, Vector3 p, Vector3 n) {
    m.Vertices.push_back(p);
    m.Normals.push_back(n);
}

// The corners must go around the quad in order, since it is split along the diagonal from a to c.
void AddQuad(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    m.Triangles.insert(m.Triangles.end(), {a, b, c, a, c, d});
}

Mesh MakeBox() {
    Mesh m;
    const Vector3 axes[3] = {{1.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, {0.f, 0.f, 1.f}};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.f, 1.f}) {
            const Vector3 n = axes[axis] * sign;
            const Vector3 u = axes[(axis + 1) % 3] * 0.5f;
            // Flipping v along with the normal keeps u cross v pointing outwards, so both faces of
            // an axis are wound the same way seen from outside.
            const Vector3 v = axes[(axis + 2) % 3] * 0.5f * sign;
            // Each face has four vertices of its own, because a corner needs a different normal on
            // each of its three faces.
            const auto base = static_cast<std::uint32_t>(m.Vertices.size());
            const Vector3 c = n * 0.5f;
            AddVertex(m, c - u - v, n);
            AddVertex(m, c + u - v, n);
            AddVertex(m, c + u + v, n);
            AddVertex(m, c - u + v, n);
            AddQuad(m, base, base + 1, base + 2, base + 3);
        }
    return m;
}

Mesh MakeSphere() {
    Mesh m;
    const int rings = kSegments / 2;
    for (int r = 0; r <= rings; ++r) {
        const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
        // The last column repeats the first, so quads need no wrap-around at the seam. With 12
        // segments that makes 7 rows of 13 vertices; the pole rows each collapse to a single
        // point.
        for (int s = 0; s <= kSegments; ++s) {
            const float theta = 2.f * kPi * static_cast<float>(s) / static_cast<float>(kSegments);
            const Vector3 n{std::sin(phi) * std::cos(theta), std::cos(phi),
                            std::sin(phi) * std::sin(theta)};
            AddVertex(m, n * 0.5f, n);
        }
    }
    // The vertex at row r and column s has index r * 13 + s, so the quad at r = 1, s = 2 uses 15,
    // 16, 29 and 28.
    const auto row = static_cast<std::uint32_t>(kSegments + 1);
    for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r)
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(kSegments); ++s)
            AddQuad(m, r * row + s, r * row + s + 1, (r + 1) * row + s + 1, (r + 1) * row + s);
    return m;
}

// The side wall of a unit cylinder.
void AddWall(Mesh& m) {
    const auto base = static_cast<std::uint32_t>(m.Vertices.size());
    for (int s = 0; s <= kSegments; ++s) {
        const float theta = 2.f * kPi * static_cast<float>(s) / static_cast<float>(kSegments);
        const Vector3 n{std::cos(theta), 0.f, std::sin(theta)};
        AddVertex(m, n * 0.5f + Vector3(0.f, -0.5f, 0.f), n);
        AddVertex(m, n * 0.5f + Vector3(0.f, 0.5f, 0.f), n);
    }
    // Vertices alternate bottom and top, so the first quad uses offsets 0, 1, 3 and 2.
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(kSegments); ++s)
        AddQuad(m, base + 2 * s, base + 2 * s + 1, base + 2 * s + 3, base + 2 * s + 2);
}

// A flat annulus at height y facing up (or down); inner 0 makes a disc (a fan around its centre).
void AddAnnulus(Mesh& m, float y, float inner, bool up) {
    const Vector3 n{0.f, up ? 1.f : -1.f, 0.f};
    const auto base = static_cast<std::uint32_t>(m.Vertices.size());
    if (inner <= 0.f)
        AddVertex(m, {0.f, y, 0.f}, n);
    for (int s = 0; s <= kSegments; ++s) {
        const float theta = 2.f * kPi * static_cast<float>(s) / static_cast<float>(kSegments);
        const Vector3 dir{std::cos(theta), 0.f, std::sin(theta)};
        if (inner > 0.f)
            AddVertex(m, dir * inner + Vector3(0.f, y, 0.f), n);
        AddVertex(m, dir * 0.5f + Vector3(0.f, y, 0.f), n);
    }
    // The indices depend on the layout above: a disc has its centre at base and the rim after it,
    // while a ring alternates inner and outer vertices.
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(kSegments); ++s) {
        if (inner <= 0.f)
            m.Triangles.insert(m.Triangles.end(), {base, base + 1 + s, base + 2 + s});
        else
            AddQuad(m, base + 2 * s, base + 2 * s + 1, base + 2 * s + 3, base + 2 * s + 2);
    }
}

Mesh MakeCylinder(bool caps) {
    Mesh m;
    AddWall(m);
    // The caps add their own rim vertices, as their normals point along y and the wall's point
    // sideways.
    if (caps) {
        AddAnnulus(m, 0.5f, 0.f, true);
        AddAnnulus(m, -0.5f, 0.f, false);
    }
    return m;
}

Mesh MakeFlat(float inner) {
    Mesh m;
    AddAnnulus(m, 0.f, inner, true);
    return m;
}

}  // namespace

const Mesh& Unit(RenderShape shape) {
    // These are function statics, so all six are built on the first call whatever the shape, and
    // the returned references stay valid until the program shuts down.
    static const Mesh box = MakeBox();
    static const Mesh sphere = MakeSphere();
    static const Mesh cylinder = MakeCylinder(true);
    static const Mesh tube = MakeCylinder(false);
    // Radii, not diameters: 0.45 is half the ring's inner diameter of 0.9.
    static const Mesh ring = MakeFlat(0.45f);
    static const Mesh disc = MakeFlat(0.f);
    switch (shape) {
        case RenderShape::Box:
            return box;
        case RenderShape::Sphere:
            return sphere;
        case RenderShape::Tube:
            return tube;
        case RenderShape::Ring:
            return ring;
        case RenderShape::Disc:
            return disc;
        case RenderShape::Cylinder:
        case RenderShape::Capsule:
            break;
    }
    return cylinder;
}

}  // namespace Engine::PrimitiveMeshes
