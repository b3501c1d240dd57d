#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Engine/Shapes2D/ConvexCut.h"
#include "Engine/Shapes2D/Tessellator.h"
#include "Engine/Shapes2D/TiledGround.h"

using namespace Engine;

namespace {

using Path = std::vector<Vector2>;

Path Circle(Vector2 center, float radius, int points = 32) {  // clockwise
    Path circle;
    for (int i = 0; i < points; ++i) {
        const float a = -2.f * glm::pi<float>() * static_cast<float>(i) / points;
        circle.push_back(center + radius * Vector2(std::cos(a), std::sin(a)));
    }
    return circle;
}

Path Reversed(Path p) {
    return {p.rbegin(), p.rend()};
}

// An L-shaped level outline, counter-clockwise: not convex, so tiles along the inner corner hold
// only part of their square.
const Path kLevel = {{-8.f, -8.f}, {8.f, -8.f}, {8.f, 0.5f},
                     {0.5f, 0.5f}, {0.5f, 8.f}, {-8.f, 8.f}};

// Up-facing triangles that contain p (in the ground plane, p = (x, z)).
int Coverage(const Mesh& mesh, Vector2 p) {
    int count = 0;
    for (std::size_t t = 0; t < mesh.Triangles.size(); t += 3) {
        const Vector3 a = mesh.Vertices[mesh.Triangles[t]];
        const Vector3 b = mesh.Vertices[mesh.Triangles[t + 1]];
        const Vector3 c = mesh.Vertices[mesh.Triangles[t + 2]];
        // Seen from above the triangles are counter-clockwise, i.e. clockwise in (x, z).
        auto side = [&](Vector3 u, Vector3 v) {
            return (v.x - u.x) * (p.y - u.z) - (v.z - u.z) * (p.x - u.x);
        };
        if (side(a, b) < 0.f && side(b, c) < 0.f && side(c, a) < 0.f)
            ++count;
    }
    return count;
}

struct CutCase {
    const char* Name;
    std::vector<Path> CutOuts;
};

class TiledGroundCuts : public ::testing::TestWithParam<CutCase> {};

// Every point of the ground is covered by exactly one tile's triangle, every point of the
// cut-outs by none: the tiles neither overlap nor leave gaps, and agree with tessellating the
// whole shape at once.
TEST_P(TiledGroundCuts, TilesCoverExactlyTheGroundMinusTheCutOuts) {
    TiledGround ground;
    ground.SetShape(std::span(&kLevel, 1), 2.f);
    ground.SetCutOuts(GetParam().CutOuts);
    std::vector<Path> all{kLevel};
    all.insert(all.end(), GetParam().CutOuts.begin(), GetParam().CutOuts.end());
    const Mesh reference = TessellatePositive(all);

    int mismatches = 0;
    // Off the grid lines and the outline's corners, so that no sample sits on an edge.
    for (float x = -8.9f; x < 9.f; x += 0.1371f)
        for (float y = -8.9f; y < 9.f; y += 0.1293f) {
            int covered = 0;
            for (std::size_t i = 0; i < ground.TileCount(); ++i)
                covered += Coverage(*ground.TileMesh(i), {x, y});
            if (covered != Coverage(reference, {x, y}))
                ++mismatches;
        }
    EXPECT_EQ(mismatches, 0);
    for (std::size_t i = 0; i < ground.TileCount(); ++i) {
        const Mesh& mesh = *ground.TileMesh(i);
        ASSERT_TRUE(mesh.IsValid());
        for (const Vector3& v : mesh.Vertices) {
            EXPECT_GE(v.x, ground.TileMin(i).x - 1e-4f);
            EXPECT_LE(v.x, ground.TileMax(i).x + 1e-4f);
            EXPECT_EQ(v.y, 0.f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    , TiledGroundCuts,
    ::testing::Values(
        CutCase{"None", {}}, CutCase{"InsideOneTile", {Circle({-5.f, -5.f}, 0.6f)}},
        CutCase{"OverATileCorner", {Circle({-4.f, -4.f}, 1.3f, 64)}},
        CutCase{"LargerThanATile", {Circle({-3.f, 3.f}, 3.5f, 64)}},
        CutCase{"PastTheOutline", {Circle({7.5f, -3.f}, 1.5f)}},
        CutCase{"AtTheInnerCorner", {Circle({0.5f, 0.5f}, 1.2f)}},
        CutCase{"NotConvex",
                {Reversed({{-6.f, -6.f}, {-1.f, -6.f}, {-3.f, -4.f}, {-1.f, -2.f}, {-6.f, -2.f}})}},
        CutCase{"CounterClockwise", {Reversed(Circle({-5.f, 5.f}, 1.f))}},
        CutCase{"TwoCutOuts", {Circle({-5.f, -5.f}, 1.f), Circle({4.f, -4.f}, 2.f)}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(TiledGround, MovingACutOutRemakesOnlyTheTilesItCoversNowOrCoveredBefore) {
    TiledGround ground;
    ground.SetShape(std::span(&kLevel, 1), 2.f);
    std::vector<std::shared_ptr<const Mesh>> uncut;
    for (std::size_t i = 0; i < ground.TileCount(); ++i)
        uncut.push_back(ground.TileMesh(i));

    // The 1.2-wide hole at (-5.1, -5.1) lies in the tile from (-6, -6) to (-4, -4).
    const Path first = Circle({-5.1f, -5.1f}, 0.6f);
    std::vector<std::size_t> changed = ground.SetCutOuts(std::span(&first, 1));
    ASSERT_EQ(changed.size(), 1u);
    const std::size_t holeTile = changed.front();
    EXPECT_EQ(ground.TileMin(holeTile), Vector2(-6.f, -6.f));

    // Moved across into the tile on its right: both are re-made, nothing else.
    const Path second = Circle({-3.f, -5.1f}, 0.6f);
    changed = ground.SetCutOuts(std::span(&second, 1));
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(ground.TileMesh(holeTile), uncut[holeTile]);  // put back as it was, not made anew
    for (std::size_t i = 0; i < ground.TileCount(); ++i) {
        if (std::find(changed.begin(), changed.end(), i) == changed.end()) {
            EXPECT_EQ(ground.TileMesh(i), uncut[i]) << "tile " << i;
        }
    }

    // Taken away: only the tile it was in changes back.
    changed = ground.SetCutOuts({});
    EXPECT_EQ(changed.size(), 1u);
    for (std::size_t i = 0; i < ground.TileCount(); ++i)
        EXPECT_EQ(ground.TileMesh(i), uncut[i]);
}

TEST(TiledGround, TileSizesThatCannotBeUsedFallBackToAtMostTheTileLimit) {
    for (float size : {0.f, -1.f, std::numeric_limits<float>::quiet_NaN(), 1e-4f}) {
        TiledGround ground;
        ground.SetShape(std::span(&kLevel, 1), size);
        EXPECT_GT(ground.TileCount(), 0u) << size;
        EXPECT_LE(ground.TileCount(), TiledGround::kMaxTiles) << size;
    }
    TiledGround empty;  // an outline wound the wrong way fills nothing
    const Path clockwise = Reversed(kLevel);
    empty.SetShape(std::span(&clockwise, 1), 2.f);
    EXPECT_EQ(empty.TileCount(), 0u);
    EXPECT_TRUE(empty.SetCutOuts({}).empty());
}

TEST(ConvexCut, RecognisesOnlySimpleClockwiseConvexPaths) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A five-pointed star drawn in one stroke turns right at every point but winds twice.
    Path star;
    for (int i = 0; i < 5; ++i) {
        const float a = -4.f * glm::pi<float>() * static_cast<float>(i) / 5.f;
        star.emplace_back(std::cos(a), std::sin(a));
    }
    const struct {
        const char* Name;
        Path P;
        bool Expected;
    } cases[] = {
        {"clockwise circle", Circle({0.f, 0.f}, 1.f), true},
        {"clockwise with collinear points", {{0, 0}, {0, 1}, {0, 2}, {2, 2}, {2, 0}}, true},
        {"counter-clockwise", Reversed(Circle({0.f, 0.f}, 1.f)), false},
        {"concave", Reversed({{0, 0}, {4, 0}, {2, 1}, {4, 4}, {0, 4}}), false},
        {"star", star, false},
        {"two points", {{0, 0}, {1, 1}}, false},
        {"flat", {{0, 0}, {1, 0}, {2, 0}}, false},
        {"not a number", {{0, 0}, {0, 1}, {nan, 1}}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsClockwiseConvex(c.P), c.Expected) << c.Name;
}

// Cutting one convex polygon: every sample point of the polygon outside the cut-out lies in
// exactly one triangle, none inside the cut-out or outside the polygon, and there is about one
// triangle per corner of the polygon and of the cut-out (what a cut costs Bullet grows with it).
TEST(ConvexCut, TriangulatesAPolygonMinusACutOutWithAboutOneTrianglePerEdge) {
    auto ccw = [](const Path& clockwise) {
        ConvexPolygon p;
        for (auto it = clockwise.rbegin(); it != clockwise.rend(); ++it)
            p.emplace_back(*it);
        return p;
    };
    const ConvexPolygon square = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    const struct {
        const char* Name;
        ConvexPolygon Polygon;
        ConvexPolygon CutOut;
        bool Reaches;
    } cases[] = {
        {"inside", square, ccw(Circle({2.f, 2.f}, 1.f, 64)), true},
        {"off centre, near a side", square, ccw(Circle({0.6f, 2.5f}, 0.5f, 64)), true},
        {"over a side", square, ccw(Circle({4.f, 1.5f}, 1.f, 64)), true},
        {"over a corner", square, ccw(Circle({4.f, 4.f}, 1.5f, 64)), true},
        {"over two sides", square, ccw(Circle({0.f, 2.f}, 2.5f, 64)), true},
        {"covering it", square, ccw(Circle({2.f, 2.f}, 4.f, 64)), true},
        {"touching from outside", square, {{4, 1}, {5, 1}, {5, 2}, {4, 2}}, false},
        {"away", square, ccw(Circle({9.f, 9.f}, 1.f)), false},
        {"square in square", square, {{1, 1}, {3, 1}, {3, 3}, {1, 3}}, true},
        {"collinear corners",
         {{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}},
         ccw(Circle({2.f, 1.f}, 0.7f, 16)),
         true},
        {"a corner repeated",
         {{0, 0}, {4, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}},
         ccw(Circle({3.f, 1.f}, 0.7f, 16)),
         true},
        {"a sliver of a tile",
         {{0, 0}, {4, 0}, {4, 0.3}},
         ccw(Circle({3.f, 0.2f}, 0.4f, 32)),
         true},
    };
    for (const auto& c : cases) {
        PlanarTriangles out;
        ASSERT_EQ(TriangulateDifference(c.Polygon, c.CutOut, out), c.Reaches) << c.Name;
        if (!c.Reaches) {
            EXPECT_TRUE(out.Triangles.empty()) << c.Name;
            continue;
        }
        ASSERT_EQ(out.Triangles.size() % 3, 0u);
        EXPECT_LE(out.Triangles.size() / 3, 2 * c.Polygon.size() + c.CutOut.size()) << c.Name;
        auto inside = [](const ConvexPolygon& p, glm::dvec2 q) {  // strictly; repeats skipped
            for (std::size_t i = 0; i < p.size(); ++i) {
                const glm::dvec2 a = p[i], b = p[(i + 1) % p.size()];
                if (a != b && (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x) <= 0.0)
                    return false;
            }
            return true;
        };
        int mismatches = 0;
        for (double x = -0.93; x < 5.0; x += 0.0571)
            for (double y = -0.91; y < 5.0; y += 0.0493) {
                int covered = 0;
                for (std::size_t t = 0; t < out.Triangles.size(); t += 3) {
                    const ConvexPolygon tri = {out.Points[out.Triangles[t]],
                                               out.Points[out.Triangles[t + 1]],
                                               out.Points[out.Triangles[t + 2]]};
                    ASSERT_GT(TwiceArea(tri), 0.0) << c.Name;
                    covered += inside(tri, {x, y});
                }
                const bool ground = inside(c.Polygon, {x, y}) && !inside(c.CutOut, {x, y});
                if (covered != (ground ? 1 : 0))
                    ++mismatches;
            }
        EXPECT_EQ(mismatches, 0) << c.Name;
    }
}

}  // namespace
