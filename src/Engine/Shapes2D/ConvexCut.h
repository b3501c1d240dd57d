#pragma once
// Cutting convex polygons with straight lines: the pieces of a convex polygon on one side of a
// line, and a convex polygon minus a convex cut-out as convex pieces or as triangles. Polygons
// are counter-clockwise in the x/y plane; computed in double precision, pieces without area are
// left out.
#include <cstdint>
#include <span>
#include <vector>

#include "Engine/Math/Vector.h"

namespace Engine {

using ConvexPolygon = std::vector<glm::dvec2>;

// Twice the signed area: positive for counter-clockwise.
double TwiceArea(std::span<const glm::dvec2> polygon);

// The part of polygon on the left of the directed line a -> b (points on the line included).
void KeepLeftOf(const ConvexPolygon& polygon, glm::dvec2 a, glm::dvec2 b, ConvexPolygon& out);

// True when the closed path is a convex polygon wound clockwise with some area (a cut-out under
// the positive winding rule). Collinear points are allowed.
bool IsClockwiseConvex(std::span<const Vector2> path);

// Appends to pieces the parts of polygon outside cutOut, which is given counter-clockwise and
// convex, as disjoint convex polygons (none when the cut-out covers it), about one per edge of
// the cut-out inside the polygon. A polygon the cut-out does not reach is appended unchanged.
void SubtractConvex(const ConvexPolygon& polygon, std::span<const glm::dvec2> cutOut,
                    std::vector<ConvexPolygon>& pieces);

// Triangles in the x/y plane: points, and counter-clockwise index triples into them.
struct PlanarTriangles {
    std::vector<glm::dvec2> Points;
    std::vector<std::uint32_t> Triangles;
};

// Fills out anew with triangles covering polygon minus cutOut (as for SubtractConvex), whose
// points are the polygon's corners and those of the cut-out's part inside it: one triangle per
// edge of that part and one per edge of the polygon at most, half of what cutting into pieces
// makes. Returns false, with nothing in out, when the cut-out does not reach into the polygon;
// true and no triangles when it covers it.
bool TriangulateDifference(const ConvexPolygon& polygon, std::span<const glm::dvec2> cutOut,
                           PlanarTriangles& out);

}  // namespace Engine
