/*
 * Samples each enabled trail's position once per frame into a queue ordered by game time. Enabling
 * and disabling maintain the shared list that All hands out.
 */
#include "Engine/Render/TrailRenderer.h"

#include <algorithm>

#include "Engine/Core/GameObject.h"
#include "Engine/Time/Time.h"

namespace Engine {

namespace {

std::vector<TrailRenderer*>& Live() {
    static std::vector<TrailRenderer*> trails;
    return trails;
}

}  // namespace

// Filters by age again, because the queue is trimmed only in Record.
std::vector<TrailPoint> TrailRenderer::Points(double now) const {
    std::vector<TrailPoint> alive;
    for (const TrailPoint& p : _points)
        if (now - p.Time <= Lifetime)
            alive.push_back(p);
    return alive;
}

// Times are appended in order, so expiry only looks at the front. A resting object adds no points
// until its old ones have expired and the queue is empty.
void TrailRenderer::Record(const Vector3& position, double now) {
    while (!_points.empty() && now - _points.front().Time > Lifetime)
        _points.pop_front();
    if (!_points.empty() && glm::length(position - _points.back().Position) < MinVertexDistance)
        return;
    _points.push_back({position, now});
}

const std::vector<TrailRenderer*>& TrailRenderer::All() {
    return Live();
}

void TrailRenderer::OnEnable() {
    Live().push_back(this);
}

void TrailRenderer::OnDisable() {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    _points.clear();
}

void TrailRenderer::LateUpdate() {
    Record(GetTransform().Position(), Engine::Time::GameTime());
}

}  // namespace Engine
