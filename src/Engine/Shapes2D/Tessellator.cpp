#include "Engine/Shapes2D/Tessellator.h"

#include <GL/glu.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <string>

#include "Engine/Log/Debug.h"

namespace Engine {

namespace {

constexpr std::uint32_t kNotEmitted = std::numeric_limits<std::uint32_t>::max();
// GLU refuses coordinates beyond its own limit; anything this large is a data error anyway.
constexpr double kMaxCoordinate = 1e12;

struct TessVertex {
    GLdouble Coords[3];
    std::uint32_t Index = kNotEmitted;
};

// State of one polygon: the input vertices (stable addresses, GLU keeps pointers to them), the
// vertices made by the combine callback (freed once the polygon has ended), and the output.
struct Polygon {
    std::vector<TessVertex> Inputs;
    std::deque<TessVertex> Combined;
    Mesh* Out = nullptr;
    std::uint32_t Corner[3] = {};
    int CornerCount = 0;
    GLenum Error = 0;
};

void Begin(GLenum /*type: always GL_TRIANGLES with an edge-flag callback*/, void* data) {
    static_cast<Polygon*>(data)->CornerCount = 0;
}

// Registered only so that GLU emits plain triangles instead of fans and strips.
void EdgeFlag(GLboolean /*flag*/, void* /*data*/) {}

void EmitTriangle(Polygon& p) {
    Mesh& m = *p.Out;
    const Vector3& a = m.Vertices[p.Corner[0]];
    const Vector3& b = m.Vertices[p.Corner[1]];
    const Vector3& c = m.Vertices[p.Corner[2]];
    // Up-facing in the ground plane means y of (b - a) x (c - a) is positive.
    const float up = (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z);
    if (up == 0.f)
        return;  // a sliver with no area
    m.Triangles.push_back(p.Corner[0]);
    if (up > 0.f) {
        m.Triangles.push_back(p.Corner[1]);
        m.Triangles.push_back(p.Corner[2]);
    } else {
        m.Triangles.push_back(p.Corner[2]);
        m.Triangles.push_back(p.Corner[1]);
    }
}

void Vertex(void* vertexData, void* data) {
    auto& p = *static_cast<Polygon*>(data);
    auto& v = *static_cast<TessVertex*>(vertexData);
    if (v.Index == kNotEmitted) {
        v.Index = static_cast<std::uint32_t>(p.Out->Vertices.size());
        p.Out->Vertices.emplace_back(static_cast<float>(v.Coords[0]), 0.f,
                                     static_cast<float>(v.Coords[1]));
    }
    p.Corner[p.CornerCount++] = v.Index;
    if (p.CornerCount == 3) {
        EmitTriangle(p);
        p.CornerCount = 0;
    }
}

void End(void* /*data*/) {}

void Combine(GLdouble coords[3], void* /*neighbours*/[4], GLfloat /*weights*/[4], void** out,
             void* data) {
    auto& p = *static_cast<Polygon*>(data);
    TessVertex& v = p.Combined.emplace_back();
    v.Coords[0] = coords[0];
    v.Coords[1] = coords[1];
    v.Coords[2] = 0.0;
    *out = &v;
}

void Error(GLenum error, void* data) {
    static_cast<Polygon*>(data)->Error = error;
}

using Callback = _GLUfuncptr;

struct TessDeleter {
    void operator()(GLUtesselator* t) const { gluDeleteTess(t); }
};

std::unique_ptr<GLUtesselator, TessDeleter> MakeTessellator() {
    std::unique_ptr<GLUtesselator, TessDeleter> tess(gluNewTess());
    if (!tess)
        return tess;
    GLUtesselator* t = tess.get();
    gluTessProperty(t, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_POSITIVE);
    gluTessProperty(t, GLU_TESS_BOUNDARY_ONLY, GL_FALSE);
    gluTessProperty(t, GLU_TESS_TOLERANCE, 0.0);
    // A fixed normal makes "counter-clockwise" mean counter-clockwise in the x/y plane.
    gluTessNormal(t, 0.0, 0.0, 1.0);
    gluTessCallback(t, GLU_TESS_BEGIN_DATA, reinterpret_cast<Callback>(&Begin));
    gluTessCallback(t, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Callback>(&EdgeFlag));
    gluTessCallback(t, GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(&Vertex));
    gluTessCallback(t, GLU_TESS_END_DATA, reinterpret_cast<Callback>(&End));
    gluTessCallback(t, GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(&Combine));
    gluTessCallback(t, GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(&Error));
    return tess;
}

bool Usable(const Vector2& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::abs(p.x) < kMaxCoordinate &&
           std::abs(p.y) < kMaxCoordinate;
}

}  // namespace

Mesh TessellatePositive(std::span<const std::vector<Vector2>> paths) {
    Mesh mesh;
    thread_local std::unique_ptr<GLUtesselator, TessDeleter> tess = MakeTessellator();
    if (!tess) {
        Debug::LogError("Tessellator: the GLU tessellator could not be created");
        return mesh;
    }

    Polygon polygon;
    polygon.Out = &mesh;
    std::size_t total = 0;
    for (const auto& path : paths)
        total += path.size();
    polygon.Inputs.reserve(total);  // no reallocation: GLU holds pointers into it
    mesh.Vertices.reserve(total + total / 4);
    mesh.Triangles.reserve(3 * (total + 2 * paths.size()));

    GLUtesselator* t = tess.get();
    gluTessBeginPolygon(t, &polygon);
    for (const auto& path : paths) {
        const std::size_t first = polygon.Inputs.size();
        for (const Vector2& point : path)
            if (Usable(point))
                polygon.Inputs.push_back({{point.x, point.y, 0.0}});
        if (polygon.Inputs.size() - first < 3) {
            polygon.Inputs.resize(first);
            continue;
        }
        gluTessBeginContour(t);
        for (std::size_t i = first; i < polygon.Inputs.size(); ++i)
            gluTessVertex(t, polygon.Inputs[i].Coords, &polygon.Inputs[i]);
        gluTessEndContour(t);
    }
    gluTessEndPolygon(t);
    polygon.Combined.clear();

    if (polygon.Error != 0) {
        const auto* text = reinterpret_cast<const char*>(gluErrorString(polygon.Error));
        Debug::LogWarning(std::string("Tessellator: ") + (text ? text : "unknown error"));
        tess = MakeTessellator();  // start the next polygon from a clean state
        return {};
    }
    mesh.Normals.assign(mesh.Vertices.size(), Vector3(0.f, 1.f, 0.f));
    return mesh;
}

}  // namespace Engine
