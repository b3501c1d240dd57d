#pragma once
// Keeps the gameplay camera over the hole and pulls it back as the hole grows, by scaling two
// nested rig transforms the camera hangs below: the outer one follows the hole and is scaled by
// the size booster's level, the inner one by the hole level of the attempt. The zoom button
// toggles the field of view.
#include <vector>

#include "Engine/Camera/Camera.h"
#include "Engine/Core/Component.h"

namespace Gulpa {

class HoleCameraController : public Engine::Component {
public:
    static constexpr float kRigScaleDuration = 0.4f;
    static constexpr float kZoomDuration = 0.7f;

    Engine::Camera* MainCam = nullptr;  // taken on the first frame when unset
    Engine::Transform* HoleT = nullptr;
    Engine::Transform* BoosterCamT = nullptr;
    Engine::Transform* GameplayCamT = nullptr;
    float DefaultFov = 60.f;
    float ZoomFov = 75.f;
    bool ZoomState = false;

    void AddCameraData(float boosterScale, float gameplayScale);
    void UpdateBoosterCamScale(int level, bool animate);
    void UpdateGameplayCamScale(int level, bool animate);
    void ZoomCamera(bool isDuringGameplay);
    void SetCamForGameplay();
    void OnMonsterSequenceStarted();

    const std::vector<float>& BoosterScales() const { return _boosterScales; }
    const std::vector<float>& GameplayScales() const { return _gameplayScales; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void ScaleRig(Engine::Transform* rig, const std::vector<float>& scales, int level,
                  bool animate);

    std::vector<float> _boosterScales;
    std::vector<float> _gameplayScales;
};

}  // namespace Gulpa
