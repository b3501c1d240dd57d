#pragma once
// The loading screen's component that keeps the remote application settings in the scrambled
// store (see RemoteAppConfigStore): on its first frame it starts the service and fills the bar
// over 3 to 4 seconds (drawn at random), which never waits for the service; then it loads the
// scene "Gameplay".
#include "Engine/Core/Component.h"
#include "UI/LoadingView.h"

namespace Gulpa {

class LoadingController : public Engine::Component {
public:
    static constexpr const char* kNextScene = "Gameplay";

    // Designer-set.
    LoadingView* _loadingRefs = nullptr;

protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Gulpa
