/*
 * Answers questions about closed outlines given as a list of corners, where the last corner joins
 * back to the first. The public functions keep no state and walk the edges by index, wrapping with
 * a modulo or a trailing index. IsSimple builds on the private segment test, which in turn rests
 * on the sign of Cross.
 */
#include "Game/Data/Geometry.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace Gulpa::Geometry {

namespace {

// Positive when b lies to the left of the line from o to a, negative to the right, 0 when the
// three are collinear.
float Cross(Engine::Vector2 o, Engine::Vector2 a, Engine::Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Only a bounding-box test, so it is right only for a p already known to be collinear with a and
// b.
bool OnSegment(Engine::Vector2 p, Engine::Vector2 a, Engine::Vector2 b) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

bool SegmentsTouch(Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 c, Engine::Vector2 d) {
    const float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    // A proper crossing needs each segment's ends strictly on opposite sides of the other. For
    // (0,0)-(2,2) against (0,2)-(2,0) the values are -4, 4, 4, -4, so they cross.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    // A zero means an end lies on the other line; it touches only if it is also within that
    // segment.
    return (d1 == 0 && OnSegment(a, c, d)) || (d2 == 0 && OnSegment(b, c, d)) ||
           (d3 == 0 && OnSegment(c, a, b)) || (d4 == 0 && OnSegment(d, a, b));
}

}  // namespace

float SignedArea2(std::span<const Engine::Vector2> outline) {
    float sum = 0.f;
    for (std::size_t i = 0, n = outline.size(); i < n; ++i) {
        const auto& a = outline[i];
        const auto& b = outline[(i + 1) % n];
        // Shoelace sum: the unit square taken counter-clockwise gives 0 + 1 + 1 + 0 = 2.
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

bool Contains(std::span<const Engine::Vector2> outline, Engine::Vector2 point) {
    bool inside = false;
    // For an empty outline j wraps around, but the loop body never runs and the result is false.
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const auto& a = outline[i];
        const auto& b = outline[j];
        // Counts edges crossed by a ray towards +x; an odd count is inside. Comparing with > on
        // both ends counts a corner at the ray's height once where the outline passes through it,
        // and skips horizontal edges, which would divide by zero.
        if ((a.y > point.y) != (b.y > point.y) &&
            point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

bool IsSimple(std::span<const Engine::Vector2> outline) {
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            const bool adjacent = j == i + 1 || (i == 0 && j == n - 1);
            if (adjacent) {
                if (outline[i] == outline[(i + 1) % n])
                    return false;  // a zero-length edge
                continue;
            }
            if (SegmentsTouch(outline[i], outline[(i + 1) % n], outline[j], outline[(j + 1) % n]))
                return false;
        }
    }
    return true;
}

Engine::Vector2 NearestOnEdges(std::span<const Engine::Vector2> outline, Engine::Vector2 point) {
    Engine::Vector2 best = point;
    // Negative marks that no edge has been measured; an empty outline therefore returns point
    // itself.
    float bestDistance2 = -1.f;
    for (std::size_t i = 0, n = outline.size(); i < n; ++i) {
        const Engine::Vector2 a = outline[i];
        const Engine::Vector2 edge = outline[(i + 1) % n] - a;
        const float length2 = glm::dot(edge, edge);
        // For the edge (0,0)-(4,0) and point (1,3), t = 4 / 16 = 0.25, giving (1,0). Clamping
        // keeps the result between the corners, and a zero-length edge uses its single corner.
        const float t =
            length2 > 0.f ? std::clamp(glm::dot(point - a, edge) / length2, 0.f, 1.f) : 0.f;
        const Engine::Vector2 candidate = a + edge * t;
        const Engine::Vector2 d = point - candidate;
        const float distance2 = glm::dot(d, d);
        if (bestDistance2 < 0.f || distance2 < bestDistance2) {
            best = candidate;
            bestDistance2 = distance2;
        }
    }
    return best;
}

}  // namespace Gulpa::Geometry
