#pragma once
// A triangle mesh: vertex positions, per-vertex normals and triangles as index triples. Shared by
// physics (mesh colliders) and rendering, so it holds plain arrays and nothing else. Triangles are
// wound counter-clockwise seen from the side their normals point to: (v1 - v0) x (v2 - v0) points
// the way of the normals.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Engine/Math/Vector.h"

namespace Engine {

struct Mesh {
    std::vector<Vector3> Vertices;
    std::vector<Vector3> Normals;  // empty or one per vertex
    std::vector<std::uint32_t> Triangles;

    std::size_t TriangleCount() const { return Triangles.size() / 3; }
    bool Empty() const { return Triangles.empty(); }
    // True when every index names a vertex and the index count is a multiple of three.
    bool IsValid() const {
        if (Triangles.size() % 3 != 0)
            return false;
        if (!Normals.empty() && Normals.size() != Vertices.size())
            return false;
        for (std::uint32_t i : Triangles)
            if (i >= Vertices.size())
                return false;
        return true;
    }
};

}  // namespace Engine
