#pragma once
// The objects of the loading scene that survive scene loads, built by the loading scene's build:
// the analytics component with its start-up companion CorvokitInit first (the sinks start when
// the component awakes), the advertisements last (the ads manager measures the free memory and
// initialises its networks on its first frame). The loading scene puts its service check between
// the two, so that the objects awake and start in that order. The advertisements' mediation SDK
// is registered while they are built, before anything awakes, so the first start of the
// product-analytics sink already follows its paid impressions.
//
// Both are built once per world: when the loading scene is loaded again, the objects of the
// first load are still there and nothing new is built (the result is then empty).
namespace Gulpa {
class AdsManager;
class AnalyticsManager;
class CorvokitInit;
}  // namespace Gulpa

namespace Gulpa::Scenes {

struct PersistentAnalyticsRefs {
    AnalyticsManager* Manager = nullptr;
    CorvokitInit* Startup = nullptr;
};

PersistentAnalyticsRefs BuildPersistentAnalytics();
AdsManager* BuildPersistentAds();

}  // namespace Gulpa::Scenes
