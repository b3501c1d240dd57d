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

}  // namespace Engine
