#pragma once
// A trail behind a moving object (a projectile on its arc): the object's world positions of the
// last Time seconds of game time, drawn as a ribbon that narrows and fades towards its old end.
// It records in LateUpdate, after everything has moved; Clear forgets the points (a pooled
// object placed anew).
#include <deque>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector.h"

namespace Engine {

struct TrailPoint {
    Vector3 Position{0.f};
    double Time = 0.0;  // game time it was recorded
};

class TrailRenderer : public Component {
public:
    Color Colour = Color::White();
    float Width = 0.1f;
    float Lifetime = 0.3f;  // seconds a point lives
    // Points closer than this to the last one are not recorded.
    float MinVertexDistance = 0.05f;

    void Clear() { _points.clear(); }
    // Points alive at game time now, oldest first.
    std::vector<TrailPoint> Points(double now) const;
    void Record(const Vector3& position, double now);

    static const std::vector<TrailRenderer*>& All();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    std::deque<TrailPoint> _points;
};

}  // namespace Engine
