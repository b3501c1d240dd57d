#pragma once
// A loading screen without remote configuration: after TIME_OUT seconds of frames it logs the
// RemoteConfig settings as they stand, waits 0.5 s of real time, reports the launch to the
// analytics, fills the bar over another TIME_OUT seconds and then loads the next scene.
#include "Engine/Core/Component.h"
#include "Engine/UI/Graphic.h"

namespace Gulpa {

class LoadingTimeout : public Engine::Component {
public:
    // Designer-set.
    Engine::Image* fill = nullptr;
    float TIME_OUT = 8.f;

    float timeoutCounter = 0.f;
    bool isTimeOut = false;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void TimeOut();
    Engine::Routine FillAndLoad();
};

}  // namespace Gulpa
