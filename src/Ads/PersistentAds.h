#pragma once
// Builds the advertisements of a run: one object that survives scene loads, holding the ads
// manager, its two networks as children, and the SDK stand-ins they own. The loading scene's
// build calls CreatePersistentAds() once per run (see Scenes/PersistentObjects).
//
// Which networks a run uses is the setting "Ads.Network":
//   "default"  the mediation adapter and the ad-network adapter over the SDK stand-ins;
//   "editor"   the editor's fake network in both slots (no SDKs: every request is answered after
//              a short delay).
// Any other value is reported by the setting's name and the default is used. The setting
// "Ads.CanShowAppOpenOnStart" (default true) is the manager's start-up app-open switch.
#include <optional>
#include <string_view>

namespace Gulpa {
class AdsManager;
}

namespace Gulpa::Ads {

enum class NetworkChoice { Default, Editor };

std::optional<NetworkChoice> ParseNetworkChoice(std::string_view text);
NetworkChoice NetworkChoiceFromSettings();

// Lets the analytics start the ad-revenue reporters (RevenueEventsManager, and
// FirebaseAnalyticsManager once the mediation SDK has initialised) through AnalyticsSdks. Call it
// before the analytics object is created; CreatePersistentAds calls it too.
void RegisterRevenueReporters();

// Creates the persistent object on the main thread of a running world and returns its manager
// (also AdsManager::Instance()). With the default networks the mediation SDK is registered in
// AnalyticsSdks from the moment the object is built (inside a scene build: before any object of
// the scene awakes) until it is destroyed.
AdsManager* CreatePersistentAds();
AdsManager* CreatePersistentAds(NetworkChoice choice);

}  // namespace Gulpa::Ads
