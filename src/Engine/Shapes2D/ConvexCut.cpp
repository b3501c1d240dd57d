#include "Engine/Shapes2D/ConvexCut.h"

#include <cmath>

namespace Engine {

namespace {

// Pieces thinner than this (twice their area, in square world units) are dropped as slivers.
constexpr double kMinTwiceArea = 1e-9;

double Side(glm::dvec2 a, glm::dvec2 b, glm::dvec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

}  // namespace

double TwiceArea(std::span<const glm::dvec2> polygon) {
    double sum = 0.0;
    for (std::size_t i = 0, n = polygon.size(); i < n; ++i) {
        const glm::dvec2 p = polygon[i];
        const glm::dvec2 q = polygon[(i + 1) % n];
        sum += p.x * q.y - q.x * p.y;
    }
    return sum;
}

void KeepLeftOf(const ConvexPolygon& polygon, glm::dvec2 a, glm::dvec2 b, ConvexPolygon& out) {
    out.clear();
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::dvec2 p = polygon[i];
        const glm::dvec2 q = polygon[(i + 1) % n];
        const double sp = Side(a, b, p);
        const double sq = Side(a, b, q);
        if (sp >= 0.0)
            out.push_back(p);
        if ((sp > 0.0 && sq < 0.0) || (sp < 0.0 && sq > 0.0))
            out.push_back(p + (q - p) * (sp / (sp - sq)));
    }
    if (out.size() < 3)
        out.clear();
}

bool IsClockwiseConvex(std::span<const Vector2> path) {
    const std::size_t n = path.size();
    if (n < 3)
        return false;
    double twiceArea = 0.0;
    // How often the edges' direction turns from going down to going up or back: twice for one
    // loop, four times for a star drawn in one stroke that winds round twice.
    int reversals = 0;
    int lastSign = 0, firstSign = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::dvec2 a(path[i]);
        const glm::dvec2 b(path[(i + 1) % n]);
        const glm::dvec2 c(path[(i + 2) % n]);
        if (!std::isfinite(a.x) || !std::isfinite(a.y))
            return false;
        const glm::dvec2 u = b - a, v = c - b;
        const double turn = u.x * v.y - u.y * v.x;
        if (turn > 0.0 || (turn == 0.0 && u.x * v.x + u.y * v.y < 0.0))
            return false;  // a left turn, or straight back
        twiceArea += a.x * b.y - b.x * a.y;
        const int sign = (u.y > 0.0) - (u.y < 0.0);
        if (sign != 0) {
            if (firstSign == 0)
                firstSign = sign;
            else if (sign != lastSign)
                ++reversals;
            lastSign = sign;
        }
    }
    if (lastSign != firstSign)
        ++reversals;
    return twiceArea < -kMinTwiceArea && reversals == 2;
}

void SubtractConvex(const ConvexPolygon& polygon, std::span<const glm::dvec2> cutOut,
                    std::vector<ConvexPolygon>& pieces) {
    // Only the part of the cut-out inside the polygon matters.
    thread_local ConvexPolygon inner, piece, scratch;
    inner.assign(cutOut.begin(), cutOut.end());
    for (std::size_t j = 0; j < polygon.size() && !inner.empty(); ++j) {
        KeepLeftOf(inner, polygon[j], polygon[(j + 1) % polygon.size()], scratch);
        inner.swap(scratch);
    }
    if (inner.empty() || TwiceArea(inner) <= kMinTwiceArea) {
        pieces.push_back(polygon);
        return;
    }
    // Seen from a point inside the cut-out, each of its edges spans a wedge of less than half a
    // turn, and the wedges fill the plane without overlapping: what lies in an edge's wedge,
    // beyond the edge and inside the polygon is one convex piece of the difference.
    glm::dvec2 centre(0.0);
    for (const glm::dvec2& p : inner)
        centre += p;
    centre /= static_cast<double>(inner.size());
    for (std::size_t i = 0, n = inner.size(); i < n; ++i) {
        const glm::dvec2 a = inner[i];
        const glm::dvec2 b = inner[(i + 1) % n];
        if (a == b)
            continue;
        KeepLeftOf(polygon, centre, a, piece);
        KeepLeftOf(piece, b, centre, scratch);
        KeepLeftOf(scratch, b, a, piece);
        if (!piece.empty() && TwiceArea(piece) > kMinTwiceArea)
            pieces.push_back(piece);
    }
}

namespace {

// Outward normal of the edge a -> b of a counter-clockwise polygon (not of unit length).
glm::dvec2 OutwardNormal(glm::dvec2 a, glm::dvec2 b) {
    return {b.y - a.y, a.x - b.x};
}

double Dot(glm::dvec2 a, glm::dvec2 b) {
    return a.x * b.x + a.y * b.y;
}

// Leaves out each point equal to the one before it (going round).
void DropRepeats(ConvexPolygon& polygon, ConvexPolygon& scratch) {
    scratch.clear();
    for (const glm::dvec2& p : polygon)
        if (scratch.empty() || p != scratch.back())
            scratch.push_back(p);
    while (scratch.size() > 1 && scratch.back() == scratch.front())
        scratch.pop_back();
    polygon.swap(scratch);
}

// The part of the cut-out inside polygon, without repeated points; empty when it has no area.
void InsidePart(const ConvexPolygon& polygon, std::span<const glm::dvec2> cutOut,
                ConvexPolygon& inner, ConvexPolygon& scratch) {
    inner.assign(cutOut.begin(), cutOut.end());
    for (std::size_t j = 0; j < polygon.size() && !inner.empty(); ++j) {
        KeepLeftOf(inner, polygon[j], polygon[(j + 1) % polygon.size()], scratch);
        inner.swap(scratch);
    }
    if (inner.empty() || TwiceArea(inner) <= kMinTwiceArea) {
        inner.clear();
        return;
    }
    DropRepeats(inner, scratch);
    if (inner.size() < 3)
        inner.clear();
}

// Points 0 .. m-1 of out are the outer polygon's corners, m .. m+n-1 the inner one's (both
// counter-clockwise, the inner inside the outer). Joins them in one strip of triangles round the
// ring between: each inner edge with the outer corner farthest out along the edge's normal (which
// therefore sees the edge), and where that corner moves on to the next, the outer edge passed
// with the inner corner between. Returns false when rounding leaves the strip open or turned.
bool ZipRing(std::size_t m, std::size_t n, PlanarTriangles& out) {
    const std::vector<glm::dvec2>& p = out.Points;
    const auto next = [m](std::size_t a) { return (a + 1) % m; };
    const auto in = [m, n](std::size_t k) { return static_cast<std::uint32_t>(m + k % n); };
    const auto emit = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const double twiceArea = Side(p[a], p[b], p[c]);
        if (twiceArea > kMinTwiceArea)
            out.Triangles.insert(out.Triangles.end(), {a, b, c});
        return twiceArea >= -kMinTwiceArea;
    };
    const auto u32 = [](std::size_t i) { return static_cast<std::uint32_t>(i); };

    // The farthest corner along the first edge's normal; of equals, the last going round.
    glm::dvec2 normal = OutwardNormal(p[in(0)], p[in(1)]);
    std::size_t a = 0;
    for (std::size_t j = 1; j < m; ++j)
        if (Dot(normal, p[j]) > Dot(normal, p[a]))
            a = j;
    for (std::size_t s = 0; s < m && Dot(normal, p[next(a)]) >= Dot(normal, p[a]); ++s)
        a = next(a);
    const std::size_t start = a;
    std::size_t moved = 0;
    for (std::size_t k = 0; k < n; ++k) {
        normal = OutwardNormal(p[in(k)], p[in(k + 1)]);
        while (k > 0 && moved < m && Dot(normal, p[next(a)]) > Dot(normal, p[a])) {
            if (!emit(u32(a), u32(next(a)), in(k)))
                return false;
            a = next(a);
            ++moved;
        }
        if (!emit(in(k + 1), in(k), u32(a)))
            return false;
    }
    while (a != start && moved < m) {
        if (!emit(u32(a), u32(next(a)), in(0)))
            return false;
        a = next(a);
        ++moved;
    }
    return a == start && moved == m;
}

}  // namespace

bool TriangulateDifference(const ConvexPolygon& polygon, std::span<const glm::dvec2> cutOut,
                           PlanarTriangles& out) {
    out.Points.clear();
    out.Triangles.clear();
    thread_local ConvexPolygon outer, inner, scratch;
    thread_local std::vector<ConvexPolygon> pieces;
    InsidePart(polygon, cutOut, inner, scratch);
    if (inner.empty())
        return false;
    outer.assign(polygon.begin(), polygon.end());
    DropRepeats(outer, scratch);
    out.Points.assign(outer.begin(), outer.end());
    out.Points.insert(out.Points.end(), inner.begin(), inner.end());
    if (outer.size() >= 3 && ZipRing(outer.size(), inner.size(), out))
        return true;
    // Rounding kept the strip from closing: one convex piece per edge instead, each a fan.
    out.Points.clear();
    out.Triangles.clear();
    pieces.clear();
    SubtractConvex(polygon, cutOut, pieces);
    for (const ConvexPolygon& piece : pieces) {
        const auto first = static_cast<std::uint32_t>(out.Points.size());
        out.Points.insert(out.Points.end(), piece.begin(), piece.end());
        for (std::uint32_t i = 1; i + 1 < piece.size(); ++i)
            if (Side(piece[0], piece[i], piece[i + 1]) > kMinTwiceArea)
                out.Triangles.insert(out.Triangles.end(), {first, first + i, first + i + 1});
    }
    return true;
}

}  // namespace Engine
