#pragma once
// The analytics start-up companion, on an object of the first scene. On its first frame it marks
// its object to survive scene loads and subscribes, once for the whole run, to the mediation
// SDK's initialised event (as soon as a mediation SDK is registered in AnalyticsSdks: it looks
// again every frame until one is). The event arrives on the SDK's thread and is handed to the
// main thread, where InitializeAnalytics starts the product-analytics sink a second time and
// attaches the second listener on the mediation SDK's paid impressions.
#include "Engine/Core/Component.h"

namespace Gulpa {

class CorvokitInit : public Engine::Component {
public:
    // GAManager::Initialize, then the second revenue listener's start (see AnalyticsSdks).
    static void InitializeAnalytics();
    // True once this run has subscribed to the initialised event.
    static bool Subscribed();
    // Forgets the subscription of this run (tests).
    static void Reset();

protected:
    void Start() override;
    void Update() override;

private:
    void TrySubscribe();
};

}  // namespace Gulpa
