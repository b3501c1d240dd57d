#include "Ads/PersistentAds.h"

#include <memory>
#include <string>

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
// world's pause notifications).
class AdSdkLink : public Engine::Component {
public:
    std::shared_ptr<Platform::MediationSdk> Mediation;
    std::shared_ptr<Platform::AdNetworkSdk> Network;

protected:
    void Awake() override {
        if (!Mediation)
            return;
        Analytics::AnalyticsSdks::SetMediation(Mediation.get());
        RevenueEventsManager::MediationSdkRegistered();
    }
    void OnDestroy() override {
        if (Mediation && Analytics::AnalyticsSdks::Mediation() == Mediation.get()) {
            RevenueEventsManager::MediationSdkLeaving();
            Analytics::AnalyticsSdks::SetMediation(nullptr);
        }
    }
    void OnApplicationPause(bool paused) override {
        if (Network)
            Network->AppState().ApplicationPaused(paused);
    }
};

template <class T>
T* AddNetwork(Engine::GameObject& root, const char* name) {
    Engine::GameObject* child = Engine::GameObject::Create(name, &root.GetTransform());
    return child->AddComponent<T>();
}

}  // namespace

std::optional<NetworkChoice> ParseNetworkChoice(std::string_view text) {
    if (text == "default")
        return NetworkChoice::Default;
    if (text == "editor")
        return NetworkChoice::Editor;
    return std::nullopt;
}

NetworkChoice NetworkChoiceFromSettings() {
    const std::string text = Engine::Settings::GetString(kNetworkSetting, "default");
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
    Engine::Template adsTemplate{
        "AdsManager", [&](Engine::GameObject& root) {
            manager = root.AddComponent<AdsManager>();
            manager->CanShowAppopenOnStart =
                Engine::Settings::GetBool("Ads.CanShowAppOpenOnStart", true);
            if (choice == NetworkChoice::Editor) {
                manager->adNetwork =
                    AddNetwork<EditorAdNetwork>(root, "EditorAdNetwork (mediation)");
                manager->admobAdNetwork = AddNetwork<EditorAdNetwork>(root, "EditorAdNetwork");
                return;
            }
            auto mediation = std::make_shared<Platform::MediationSdk>(Platform::WorldDeliveries());
            auto network = std::make_shared<Platform::AdNetworkSdk>(Platform::WorldDeliveries());
            // Registered when the object awakes, before any Start looks for it.
            auto* link = root.AddComponent<AdSdkLink>();
            link->Mediation = mediation;
            link->Network = network;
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
