#pragma once
// The magnet booster's trigger volume, a child of the hole that is active only while the booster
// runs. Collectable bodies that enter it become dynamic and are pulled every physics step towards
// a point just below its centre, with an extra downward pull once they are close.
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Physics/Rigidbody.h"

namespace Gulpa {

class Magnet : public Engine::Component {
public:
    static constexpr float kCloseDistance = 0.6f;
    static constexpr float kDownPullFactor = 20.f;

    float MagnetForce = 5.f;
    float MagnetArea = 3.f;  // the object's uniform local scale, its reach
    float Offset_Y = -0.25f;

    // The bodies being pulled; a body that entered twice without leaving is listed twice.
    std::size_t DetectedCount() const { return _detectedRbs.size(); }

protected:
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    std::vector<Engine::Ref<Engine::Rigidbody>> _detectedRbs;
};

}  // namespace Gulpa
