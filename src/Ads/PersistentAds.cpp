/*
 * Assembles the advertisement object: it picks the networks from the settings, builds the manager
 * with its two network children through a template, and wires the SDK objects into them. With the
 * default networks an AdSdkLink on the root publishes the mediation SDK to the analytics and
 * withdraws it when the object goes. The revenue reporters are registered before anything is
 * built, so that the analytics can start them whichever networks are chosen.
 */
#include "Ads/PersistentAds.h"

#include <memory>
#include <string>
#include <utility>

#include "Ads/AdmobAdNetwork.h"
#include "Ads/AdsManager.h"
#include "Ads/CorvokitAdNetwork.h"
#include "Ads/EditorAdNetwork.h"
#include "Ads/FirebaseAnalyticsManager.h"
#include "Ads/RevenueEventsManager.h"
#include "Analytics/AnalyticsSdks.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Template.h"
#include "Engine/Log/Debug.h"
#include "Engine/Resources/Settings.h"
#include "Platform/Ads/AdNetworkSdk.h"
#include "Platform/Ads/MediationSdk.h"
#include "Platform/Common/Deliveries.h"

namespace Gulpa::Ads {

namespace {

constexpr std::string_view kNetworkSetting = "Ads.Network";

// Keeps the SDK stand-ins registered while the advertisements exist, and reports the
// application's pauses to the ad network's application-state notifier (the same moments as the
// world's pause notifications). The mediation SDK is registered as soon as the object is built,
// like an SDK that is there before the game's objects start: the analytics, which start first,
// find it already.
class AdSdkLink : public Engine::Component {
public:
    AdSdkLink(std::shared_ptr<Platform::MediationSdk> mediation,
              std::shared_ptr<Platform::AdNetworkSdk> network)
        : Mediation(std::move(mediation)), Network(std::move(network)) {
        // SetMediation must come before the notification: the listeners look the SDK up in
        // AnalyticsSdks, and in the reverse order they would find none and stay unsubscribed.
        Analytics::AnalyticsSdks::SetMediation(Mediation.get());
        RevenueEventsManager::MediationSdkRegistered();
    }
    ~AdSdkLink() override { Unregister(); }

    const std::shared_ptr<Platform::MediationSdk> Mediation;
    const std::shared_ptr<Platform::AdNetworkSdk> Network;

protected:
    void OnDestroy() override { Unregister(); }
    void OnApplicationPause(bool paused) override {
        if (Network)
            Network->AppState().ApplicationPaused(paused);
    }

private:
    // Runs from OnDestroy and again from the destructor. The comparison turns the second run into
    // a no-op, and it also leaves alone an SDK that another object has registered since.
    void Unregister() {
        if (Mediation && Analytics::AnalyticsSdks::Mediation() == Mediation.get()) {
            // The listeners drop their raw pointer to the SDK here but keep their requests, so the
            // next SDK to be registered is subscribed to again.
            RevenueEventsManager::MediationSdkLeaving();
            Analytics::AnalyticsSdks::SetMediation(nullptr);
        }
    }
};

template <class T>
T* AddNetwork(Engine::GameObject& root, const char* name) {
    Engine::GameObject* child = Engine::GameObject::Create(name, &root.GetTransform());
    return child->AddComponent<T>();
}

}  // namespace

// The match is exact and case-sensitive: "editor" is accepted, while "Editor" or an empty text
// gives nullopt and leaves the fallback to the caller.
std::optional<NetworkChoice> ParseNetworkChoice(std::string_view text) {
    if (text == "default")
        return NetworkChoice::Default;
    if (text == "editor")
        return NetworkChoice::Editor;
    return std::nullopt;
}

NetworkChoice NetworkChoiceFromSettings() {
    const std::string text = Engine::Settings::GetString(kNetworkSetting, "default");
    // A missing setting reads as "default" and parses, so the warning below appears only for a
    // value that is present but unknown.
    if (auto choice = ParseNetworkChoice(text))
        return *choice;
    Engine::Debug::LogWarning(
        "Setting '" + std::string(kNetworkSetting) + "' is '" + text +
        "' (expected \"default\" or \"editor\"); the default networks are used");
    return NetworkChoice::Default;
}

void RegisterRevenueReporters() {
    Analytics::AnalyticsSdks::SetRevenueEventsInitialize(&RevenueEventsManager::Initialize);
    Analytics::AnalyticsSdks::SetFirebaseAnalyticsInitialize(&FirebaseAnalyticsManager::Initialize);
}

AdsManager* CreatePersistentAds() {
    return CreatePersistentAds(NetworkChoiceFromSettings());
}

AdsManager* CreatePersistentAds(NetworkChoice choice) {
    RegisterRevenueReporters();
    AdsManager* manager = nullptr;
    // The build function captures the locals by reference, so it has to run inside the Instantiate
    // call below; that run is also what fills manager before it is returned.
    Engine::Template adsTemplate{
        "AdsManager", [&](Engine::GameObject& root) {
            manager = root.AddComponent<AdsManager>();
            manager->CanShowAppopenOnStart =
                Engine::Settings::GetBool("Ads.CanShowAppOpenOnStart", true);
            if (choice == NetworkChoice::Editor) {
                // Two separate instances, so that each slot has its own ready flag and showing a
                // rewarded advertisement in one does not empty the other.
                manager->adNetwork =
                    AddNetwork<EditorAdNetwork>(root, "EditorAdNetwork (mediation)");
                manager->admobAdNetwork = AddNetwork<EditorAdNetwork>(root, "EditorAdNetwork");
                return;
            }
            auto mediation = std::make_shared<Platform::MediationSdk>(Platform::WorldDeliveries());
            auto network = std::make_shared<Platform::AdNetworkSdk>(Platform::WorldDeliveries());
            // The link's constructor registers the mediation SDK, so it is already published when
            // the network children are created. The link and the adapter share ownership of the
            // same SDK object.
            root.AddComponent<AdSdkLink>(mediation, network);
            auto* corvokit = AddNetwork<CorvokitAdNetwork>(root, "CorvokitAdNetwork");
            corvokit->Sdk = mediation;
            auto* admob = AddNetwork<AdmobAdNetwork>(root, "AdmobAdNetwork");
            admob->Sdk = network;
            manager->adNetwork = corvokit;
            manager->admobAdNetwork = admob;
            manager->mediationSdk = mediation;
            manager->adNetworkSdk = network;
        }};
    Engine::Instantiate(adsTemplate);
    return manager;
}

}  // namespace Gulpa::Ads
