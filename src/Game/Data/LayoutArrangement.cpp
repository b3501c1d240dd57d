/*
 * Works out positions from an index and a count alone, without state, so a caller gets a whole row
 * or ring by running i from 0 to n - 1.
 */
#include "Game/Data/LayoutArrangement.h"

#include <cmath>
#include <numbers>

namespace Gulpa::LayoutArrangement {

Engine::Vector3 InRow(const Engine::Vector3& origin, std::size_t i, std::size_t n,
                      Engine::Vector2 offset, bool fromCenter, float offsetFromCenter) {
    const float step = static_cast<float>(i);
    if (!fromCenter)
        return {origin.x + offset.x * step, origin.y, origin.z + offset.y * step};
    // With n 3, offset.x 2 and both origins 0, x runs -2, 0, 2.
    const float first =
        origin.x + offsetFromCenter - 0.5f * offset.x * (static_cast<float>(n) - 1.f);
    return {first + offset.x * step, origin.y, origin.z};
}

Engine::Vector3 OnCircle(const Engine::Vector3& origin, std::size_t i, std::size_t n, float radius,
                         float angleOffset) {
    // With n 4 and angleOffset 0, i 1 gives pi / 2, a full radius towards +x.
    const float theta = angleOffset + static_cast<float>(i) * 2.f * std::numbers::pi_v<float> /
                                          static_cast<float>(n);
    return {origin.x + radius * std::sin(theta), origin.y, origin.z + radius * std::cos(theta)};
}

}  // namespace Gulpa::LayoutArrangement
