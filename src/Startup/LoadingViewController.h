#pragma once
// The loading screen's component that sets the RemoteConfig settings: on its first frame it starts
// the remote configuration (see RemoteConfigLocalCopy) and an 8-second progress bar that never
// waits for it. When the bar is full the launch is reported to the analytics (first launch,
// session start, user properties with level GlobalPrefs::CurrentLevel() + 1) and the next scene of
// the build is loaded. Destroying the component stops the bar's tweens.
//
// SetRAM, the confirm action of the memory-threshold entry, sets the ads manager's threshold and
// ends the loading 0.5 s of real time later. An entry that is not an integer keeps the threshold,
// says so, and leaves the loading to the bar. The loading ends once, whichever comes first.
#include "Engine/Core/Component.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/Selectable.h"

namespace Gulpa {

class LoadingViewController : public Engine::Component {
public:
    static constexpr float kLoadingSeconds = 8.f;

    // Designer-set.
    Engine::Image* LoadingBarFill = nullptr;
    Engine::InputField* inputField = nullptr;

    void SetRAM();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine EndLoadingAfterRealtime(double seconds);
    void EndLoading();

    bool _ended = false;
};

// The end of a loading screen: the launch reported to the analytics, then the next scene of the
// build.
void ReportLaunchAndLoadNextScene();

}  // namespace Gulpa
