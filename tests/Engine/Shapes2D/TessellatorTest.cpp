/*
 * Checks that tessellating 2D outlines fills the regions whose winding number is positive, and
 * that a polygon collider places the resulting mesh by its object's pose. Counter-clockwise paths
 * add one to the winding and clockwise paths take one away, so a clockwise path cuts a hole where
 * it overlaps a single outline. Small helpers build paths of known direction, and the signed area
 * of the mesh is compared with an area worked out by hand. A 2D point (x, y) becomes (x, 0, y) in
 * the mesh, so filled ground must face up along y.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Shapes2D/PolygonCollider2D.h"
#include "Engine/Shapes2D/Tessellator.h"
#include "Engine/WorldFixture.h"

using namespace Engine;

namespace {

using Path = std::vector<Vector2>;

Path Rect(Vector2 min, Vector2 max) {  // counter-clockwise
    return {min, {max.x, min.y}, max, {min.x, max.y}};
}

Path Circle(Vector2 center, float radius = 1.f, int points = 32) {  // clockwise
    Path circle;
    for (int i = 0; i < points; ++i) {
        // The minus sign makes the points run clockwise, so that the circle acts as a hole.
        const float a = -2.f * glm::pi<float>() * static_cast<float>(i) / points;
        circle.push_back(center + radius * Vector2(std::cos(a), std::sin(a)));
    }
    return circle;
}

// Reversing the order of the points flips the winding and leaves the shape unchanged.
Path Reversed(Path p) {
    return {p.rbegin(), p.rend()};
}

// Area of the unit-radius 32-gon.
const float kHoleArea = 16.f * std::sin(2.f * glm::pi<float>() / 32.f);

// The sum is signed: a triangle that faces down lowers it. Up-facing triangles that overlap are
// counted twice, so double coverage shows as too large an area.
float Area(const Mesh& mesh) {
    float area = 0.f;
    for (std::size_t t = 0; t < mesh.Triangles.size(); t += 3) {
        const Vector3 a = mesh.Vertices[mesh.Triangles[t]];
        const Vector3 b = mesh.Vertices[mesh.Triangles[t + 1]];
        const Vector3 c = mesh.Vertices[mesh.Triangles[t + 2]];
        area += 0.5f * glm::cross(b - a, c - a).y;  // positive for up-facing triangles
    }
    return area;
}

struct Case {
    const char* Name;
    std::vector<Path> Paths;
    float ExpectedArea;
};

// A 10 by 10 square, area 100, from which the expected areas of the hole cases are subtracted.
const Path kGround = Rect({-5.f, -5.f}, {5.f, 5.f});
const float kNaN = std::numeric_limits<float>::quiet_NaN();

class ShapesTessellation : public ::testing::TestWithParam<Case> {};

TEST_P(ShapesTessellation, FillsWhatPositiveWindingCovers) {
    const Case& c = GetParam();
    const Mesh mesh = TessellatePositive(c.Paths);
    ASSERT_TRUE(mesh.IsValid());
    // The tolerance is relative, but does not shrink below 0.001 for small or zero areas. For the
    // ground it is about 0.1, while even a quarter of a hole is about 0.78, so a missed cut fails.
    EXPECT_NEAR(Area(mesh), c.ExpectedArea, 1e-3f * std::max(1.f, c.ExpectedArea));
    ASSERT_EQ(mesh.Normals.size(), mesh.Vertices.size());
    for (const Vector3& n : mesh.Normals)
        EXPECT_EQ(n, Vector3(0.f, 1.f, 0.f));
    for (const Vector3& v : mesh.Vertices)
        EXPECT_EQ(v.y, 0.f);
    for (std::size_t t = 0; t < mesh.Triangles.size(); t += 3) {
        const Vector3 a = mesh.Vertices[mesh.Triangles[t]];
        const Vector3 b = mesh.Vertices[mesh.Triangles[t + 1]];
        const Vector3 d = mesh.Vertices[mesh.Triangles[t + 2]];
        // Checked for each triangle, since in the total area a flipped triangle could be cancelled
        // out by an overlap elsewhere.
        EXPECT_GT(glm::cross(b - a, d - a).y, 0.f) << "triangle " << t / 3 << " faces down";
    }
    // Zero area alone would also hold for a mesh of degenerate triangles, so these cases must
    // yield no mesh content at all.
    if (c.ExpectedArea == 0.f) {
        EXPECT_TRUE(mesh.Empty());
    }
}

// Where two clockwise squares overlap on the ground, the winding is 1 - 1 - 1 = -1, still not
// positive, so the cut is their union: 4 + 4 - 2 = 6. A clockwise hole beyond the ground has
// winding -1 there and adds nothing. Counter-clockwise shapes on the ground raise the winding to 2
// or more, which stays filled and is counted once. Dropping the non-finite point leaves a unit
// square.
INSTANTIATE_TEST_SUITE_P(
    , ShapesTessellation,
    ::testing::Values(
        Case{"GroundAlone", {kGround}, 100.f},
        Case{"HoleInside", {kGround, Circle({1.f, 2.f})}, 100.f - kHoleArea},
        // Half the hole lies past the right edge: only the ground is cut, nothing is added.
        Case{"HolePokingPastTheEdge", {kGround, Circle({5.f, 0.f})}, 100.f - kHoleArea / 2.f},
        Case{"HoleOverACorner", {kGround, Circle({5.f, 5.f})}, 100.f - kHoleArea / 4.f},
        Case{"HoleOutside", {kGround, Circle({20.f, 0.f})}, 100.f},
        Case{"TwoHoles", {kGround, Circle({-2.f, 0.f}), Circle({2.f, 0.f})}, 100.f - 2 * kHoleArea},
        Case{"OverlappingHoles",
             {kGround, Rect({-2, -1}, {0, 1}), Rect({-1, -1}, {1, 1})},
             100.f},  // counter-clockwise squares add to the ground: nothing is cut
        Case{"OverlappingClockwiseHoles",
             {kGround, Reversed(Rect({-2, -1}, {0, 1})), Reversed(Rect({-1, -1}, {1, 1}))},
             100.f - 6.f},
        Case{"CounterClockwiseHoleDoesNotCut", {kGround, Reversed(Circle({0.f, 0.f}))}, 100.f},
        Case{"UnionOfOverlappingOutlines", {Rect({0, 0}, {2, 2}), Rect({1, 0}, {3, 2})}, 6.f},
        // Its right lobe runs clockwise and stays empty.
        Case{"SelfIntersectingBowTie", {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}}, 1.f},
        Case{"HoleAloneIsNothing", {Circle({0.f, 0.f})}, 0.f}, Case{"NoPaths", {}, 0.f},
        Case{"EmptyAndTinyPaths", {Path{}, Path{{1, 1}}, Path{{0, 0}, {1, 1}}}, 0.f},
        Case{"EmptyHolePath", {kGround, Path{}}, 100.f},
        Case{"CollinearPoints", {{{0, 0}, {1, 1}, {2, 2}, {3, 3}}}, 0.f},
        Case{"RepeatedPoints", {{{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}}, 1.f},
        Case{"NonFinitePointsAreSkipped", {{{0, 0}, {kNaN, 1}, {1, 0}, {1, 1}, {0, 1}}}, 1.f}),
    [](const auto& info) { return std::string(info.param.Name); });

class ShapesPolygonCollider : public EngineTest::WorldTest {};

TEST_F(ShapesPolygonCollider, MeshIsPlacedByTheObjectsPoseAndScale) {
    GameObject* go = GameObject::Create("Ground2d");
    go->GetTransform().SetPosition({3.f, 4.f, 0.f});  // 2D (3, 4)
    // Doubling both sides turns the unit square below into one of area 4, in the local mesh as
    // well as in the placed one.
    go->GetTransform().SetLocalScale({2.f, 2.f, 1.f});
    go->GetTransform().SetEulerAngles({0.f, 0.f, 90.f});
    auto* shape = go->AddComponent<PolygonCollider2D>();
    shape->SetPath(1, Rect({0, 0}, {1, 1}));  // grows the path count; path 0 stays empty
    EXPECT_EQ(shape->PathCount(), 2u);
    EXPECT_TRUE(shape->GetPath(0).empty());
    // An index past the last path yields an empty path and is not an error.
    EXPECT_TRUE(shape->GetPath(7).empty());

    const Mesh local = shape->CreateMesh(false, false);
    EXPECT_NEAR(Area(local), 4.f, 1e-4f);
    // With both flags false the scale still applies, but not the rotation or position: the square
    // spans 0 to 2 on both axes. A quarter turn would have made x negative.
    for (const Vector3& v : local.Vertices) {
        EXPECT_GE(v.x, -1e-5f);
        EXPECT_GE(v.z, -1e-5f);
    }

    // Rotated a quarter turn about z, then moved: 2D (x, y) -> (3 - 2y, 4 + 2x) -> 3D (x, 0, y).
    const Mesh placed = shape->CreateMesh(true, true);
    EXPECT_NEAR(Area(placed), 4.f, 1e-4f);
    // The bounds start inverted, so a mesh without vertices would fail the checks below.
    Vector3 min(1e9f), max(-1e9f);
    for (const Vector3& v : placed.Vertices) {
        min = glm::min(min, v);
        max = glm::max(max, v);
    }
    // The corner (0, 0) lands on (3, 4) and (1, 1) on (1, 6), which gives x from 1 to 3 and z from
    // 4 to 6.
    EXPECT_NEAR(min.x, 1.f, 1e-4f);
    EXPECT_NEAR(max.x, 3.f, 1e-4f);
    EXPECT_NEAR(min.z, 4.f, 1e-4f);
    EXPECT_NEAR(max.z, 6.f, 1e-4f);

    // Removing the paths must leave an empty mesh, not the one made before.
    shape->SetPathCount(0);
    EXPECT_TRUE(shape->CreateMesh(true, true).Empty());
}

}  // namespace
