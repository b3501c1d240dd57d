/*
 * Serves banner, medium rectangle, interstitial, rewarded and app-open requests from two ad
 * networks, trying the mediation network before the ad network where both can serve. OnEnable
 * subscribes to the SDK events, then Initialize picks the networks from free memory and starts
 * them. An interstitial request passes the pacing checks, stores the caller's action and shows the
 * ad; the close event, a display failure or a 60 s timer then takes that action out and runs it.
 * canShowInterstitial blocks a second interstitial while one is open, and canShowAppOpenAd keeps
 * app-open ads away from other full-screen ads.
 */
#include "Ads/AdsManager.h"

#include <chrono>
#include <exception>

#include "Ads/MainThreadPoster.h"
#include "Analytics/AnalyticsManager.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Template.h"
#include "Engine/Log/Debug.h"
#include "Engine/Loop/World.h"
#include "Engine/Scenes/SceneManager.h"
#include "Engine/Time/Time.h"
#include "Game/Configurations/RemoteConfig.h"
#include "Game/Data/GameContent.h"
#include "Game/Data/GlobalPrefs.h"
#include "Game/Data/Profile.h"
#include "Kit/Events/EventManager.h"
#include "Kit/Utility/ActionHelper.h"
#include "Kit/Utility/RamInfo.h"
#include "Kit/Utility/Utility.h"
#include "Platform/Ads/AdNetworkSdk.h"

namespace Gulpa {

using Engine::Debug;
using ZarnKit::RamInfo;
using ZarnKit::Utility;
using ZarnKit::Configurations::RemoteConfig;
using ZarnKit::Events::EventManager;

namespace {

// Pacing times are subtracted from each other, so they must all come from this one clock.
Engine::WallTime WallNow() {
    return Engine::World::Current().GetClock().WallNow();
}

// The comparison is strict: with a threshold of 100, exactly 100 free is refused and 100.5 passes.
bool EnoughMemoryToShow(int threshold) {
    return RamInfo::GetAvailableRam() > static_cast<float>(threshold);
}

}  // namespace

// Looks the manager up on demand when Awake has not set it yet. The first one found is kept for
// later calls; the result is null when there is no world or no object carries the component.
AdsManager* AdsManager::Instance() {
    if (m_Instance || !Engine::World::Exists())
        return m_Instance;
    Engine::World::Current().ForEachObject([](Engine::GameObject& object) {
        if (!m_Instance)
            m_Instance = object.GetComponent<AdsManager>();
    });
    return m_Instance;
}

// ---- lifecycle --------------------------------------------------------------------------------

void AdsManager::Awake() {
    // Overwrites whatever Instance found earlier, so the manager that woke last is the one
    // returned.
    m_Instance = this;
    // The networks live under the manager, so that they survive scene loads with it.
    for (IAdNetwork* network : {adNetwork, admobAdNetwork}) {
        // Either network may be unset; the rest of the class checks for null before each use as
        // well.
        if (!network)
            continue;
        Engine::GameObject& object = network->GetGameObject();
        bool under = false;
        // The walk starts at the network's own transform, so a network sitting on the manager's
        // own object counts as being under it. Without that, the manager would be reparented to
        // itself.
        for (Engine::Transform* t = &object.GetTransform(); t && !under; t = t->Parent())
            under = t == &GetTransform();
        if (!under)
            Engine::World::Current().Reparent(object, &GetTransform(), false);
    }
    // Comes after the reparenting, when both networks already hang below this object.
    Engine::DontDestroyOnLoad(&GetGameObject());
}

// Subscribes to the SDKs and the event hub, and records for each SDK how to undo it. Must have run
// before Initialize starts the networks, because the mediation SDK's answer arrives as an event
// and sets isMaxInitialized.
void AdsManager::OnEnable() {
    const MainThreadPoster<AdsManager> post(this);
    if (adNetworkSdk) {
        auto& changed = adNetworkSdk->AppState().StateChanged();
        // The state is copied into the posted call, because the reference belongs to the SDK's
        // callback and may be gone when the main thread gets to it. The mediation handlers below
        // copy their arguments for the same reason.
        const auto token = changed.Add([post](const Platform::AppState& state) {
            post([state](AdsManager& m) { m.AppStateChanged(state); });
        });
        // The remover keeps a reference to the SDK's event, so the SDK object must live until
        // OnDisable has run.
        _unsubscribe.push_back([&changed, token] { changed.Remove(token); });
    }
    if (mediationSdk) {
        Platform::MediationEvents& events = mediationSdk->Events();
        const auto initialized =
            events.Initialized.Add([post](const Platform::MediationConfiguration& configuration) {
                post([configuration](AdsManager& m) { m.OnMaxSdkInitialized(configuration); });
            });
        // One handler serves both rewarded and interstitial ads, so closing a rewarded ad also
        // restarts the interstitial wait.
        auto hidden = [post](const std::string& unit, const Platform::MediationAdInfo& info) {
            post([unit, info](AdsManager& m) { m.OnInterstitialClosed(unit, info); });
        };
        const auto rewardedHidden = events.Rewarded.Hidden.Add(hidden);
        const auto interstitialHidden = events.Interstitial.Hidden.Add(hidden);
        const auto displayFailed = events.Interstitial.DisplayFailed.Add(
            [post](const std::string& unit, const Platform::AdError& error,
                   const Platform::MediationAdInfo& info) {
                post([unit, error, info](AdsManager& m) {
                    m.OnInterstitialFailedToDisplay(unit, error, info);
                });
            });
        const auto bannerLoaded =
            events.Banner.Loaded.Add([post](const std::string&, const Platform::MediationAdInfo&) {
                post([](AdsManager& m) { m.OnMaxBannerLoaded(); });
            });
        _unsubscribe.push_back([&events, initialized, rewardedHidden, interstitialHidden,
                                displayFailed, bannerLoaded] {
            events.Initialized.Remove(initialized);
            events.Rewarded.Hidden.Remove(rewardedHidden);
            events.Interstitial.Hidden.Remove(interstitialHidden);
            events.Interstitial.DisplayFailed.Remove(displayFailed);
            events.Banner.Loaded.Remove(bannerLoaded);
        });
    }
    EventManager::OnAdmobAdClosed +=
        ZarnKit::Events::Action<>(this, &AdsManager::OnAdmobInterstitialClosed);
}

// Undoes OnEnable completely, so that enabling the manager again does not leave each handler
// registered twice.
void AdsManager::OnDisable() {
    // The action must name the same object and method as the one added in OnEnable, since that
    // pair is what identifies it.
    EventManager::OnAdmobAdClosed -=
        ZarnKit::Events::Action<>(this, &AdsManager::OnAdmobInterstitialClosed);
    for (auto& unsubscribe : _unsubscribe)
        unsubscribe();
    _unsubscribe.clear();
}

void AdsManager::OnDestroy() {
    // The subscription captures this and must not outlive the manager. Zero means Start never
    // subscribed, and at shutdown the world may already be gone.
    if (_lowMemory != 0 && Engine::World::Exists())
        Engine::World::Current().LowMemory().Unsubscribe(_lowMemory);
    _lowMemory = 0;
    // Another manager may have taken the place since; destroying this one must not clear that
    // entry.
    if (m_Instance == this)
        m_Instance = nullptr;
}

void AdsManager::Start() {
    Initialize();
    _lowMemory = Engine::World::Current().LowMemory().Subscribe([this] { OnLowMemory(); });
}

// Unused assets are the loaded content records nothing holds any more; they are read again when
// next asked for. There is no garbage collector to run: freed memory goes back at once.
void AdsManager::OnLowMemory() {
    const int unloaded = GameContent::UnloadUnused();
    Debug::Log("Low memory warning: " + std::to_string(unloaded) + " unused assets unloaded");
}

void AdsManager::OnApplicationQuit() {
    AnalyticsManager::LogSessionEndEvent();
}

void AdsManager::Initialize() {
    // Decided once: with the default threshold of 400, exactly 400 free leaves isMaxAvailable
    // false, and no later step here measures again. Requests then go to the ad network alone and
    // are reported as AdmobOnly.
    if (adNetwork && RamInfo::GetAvailableRam() > static_cast<float>(Init_MemoryThreshold)) {
        isMaxAvailable = true;
        adNetwork->isAdmobOnly = false;
        adNetwork->Initialize();
    }
    if (admobAdNetwork) {
        // Depends on the memory decision above and is set before Initialize, so the network knows
        // its role from the start.
        admobAdNetwork->isAdmobOnly = !isMaxAvailable;
        admobAdNetwork->Initialize();
    }
    // With the mediation network, the banner wait starts when its SDK has answered.
    if (!isMaxAvailable)
        StartBannerWait();
    // Start-up counts as the end of an interstitial: with a delay of 30 s, none is shown in the
    // first 30 s of the session.
    lastDisplayInterstitialTime = WallNow();
    // The flag is false until here, so a foreground event that arrives before the networks are
    // started shows nothing.
    canShowAppOpenAd = true;
    StartUpAppOpen();
}

void AdsManager::OnMaxSdkInitialized(const Platform::MediationConfiguration& configuration) {
    // A failed start leaves the flag false, and the mediation branches that test it are skipped.
    // The banner wait starts either way, because the ad network can still supply a banner.
    isMaxInitialized = configuration.Success;
    StartBannerWait();
    Debug::Log("Max:>>>>Max Init Success<<<<");
}

// Replaces a fallback banner as soon as the mediation network has one, without waiting for the
// next refresh. The other banner is hidden first so that the two do not overlap.
void AdsManager::OnMaxBannerLoaded() {
    if (admobAdNetwork)
        admobAdNetwork->HideBanner();
    if (adNetwork)
        adNetwork->ShowBanner();
}

// ---- banner and medium rectangle --------------------------------------------------------------

void AdsManager::StartBannerWait() {
    StartRoutine(BannerWait());
}

Engine::Routine AdsManager::BannerWait() {
    // Holds banners back until the ad network is ready and the game has left the scene with build
    // index 0. Without an admobAdNetwork the condition stays false and no refresh loop starts.
    co_await Engine::WaitUntil([this] {
        return admobAdNetwork && admobAdNetwork->initComplete &&
               Engine::SceneManager::GetActiveScene().BuildIndex > 0;
    });
    // The first refresh comes after 1 s, then one every 10 s.
    InvokeRepeating("RefreshBannerAd", 1.f, 10.f, [this] { RefreshBannerAd(); });
}

void AdsManager::RefreshBannerAd() {
    // A refresh would put the banner back beside the medium rectangle; HideMRec restores it
    // instead.
    if (isMrecShowing)
        return;
    // Hiding first lets ShowBanner choose the network afresh, so a mediation banner that has
    // loaded meanwhile takes over from the fallback.
    HideBanner();
    ShowBanner();
}

// Shows the banner of one network and hides the other's. When neither has one loaded, nothing
// changes on screen and only the failures are reported.
void AdsManager::ShowBanner() {
    AnalyticsManager::LogBannerTriedEvent(TriedPath());
    if (isMaxInitialized && adNetwork && adNetwork->IsBannerAdLoaded()) {
        if (isMaxAvailable)
            AnalyticsManager::LogBannerLoadSuccessEvent(AdNetwork::MaxAdNetwork);
        if (admobAdNetwork)
            admobAdNetwork->HideBanner();
        adNetwork->ShowBanner();
        return;
    }
    // Also reported while the mediation SDK has not answered yet, since isMaxAvailable is known
    // before isMaxInitialized.
    if (isMaxAvailable)
        AnalyticsManager::LogBannerLoadFailedEvent(AdNetwork::MaxAdNetwork);
    if (admobAdNetwork && admobAdNetwork->IsBannerAdLoaded()) {
        AnalyticsManager::LogBannerLoadSuccessEvent(AdmobPath());
        if (isMaxInitialized && adNetwork)
            adNetwork->HideBanner();
        admobAdNetwork->ShowBanner();
    } else {
        AnalyticsManager::LogBannerLoadFailedEvent(AdmobPath());
    }
}

void AdsManager::HideBanner() {
    if (isMaxInitialized && adNetwork)
        adNetwork->HideBanner();
    if (admobAdNetwork)
        admobAdNetwork->HideBanner();
}

// Needs a matching HideMRec: the flag set here stops RefreshBannerAd until then, even if neither
// network had a rectangle loaded.
void AdsManager::ShowMRec(const std::string& placement) {
    isMrecShowing = true;
    AnalyticsManager::LogMrecTriedEvent(TriedPath());
    HideBanner();
    if (isMaxAvailable && adNetwork) {
        if (adNetwork->IsMrecAdLoaded()) {
            AnalyticsManager::LogMrecLoadSuccessEvent(AdNetwork::MaxAdNetwork);
            adNetwork->ShowMRec(placement);
            return;
        }
        AnalyticsManager::LogMrecLoadFailedEvent(AdNetwork::MaxAdNetwork);
    }
    if (admobAdNetwork && admobAdNetwork->IsMrecAdLoaded()) {
        AnalyticsManager::LogMrecLoadSuccessEvent(AdmobPath());
        admobAdNetwork->ShowMRec(placement);
    } else {
        AnalyticsManager::LogMrecLoadFailedEvent(AdmobPath());
    }
}

// The network that showed the rectangle is not remembered, so both are told to hide it. The
// closing ShowBanner brings the banner back at once instead of up to 10 s later.
void AdsManager::HideMRec(const std::string& placement) {
    isMrecShowing = false;
    AnalyticsManager::LogMRecHideEvent(placement);
    if (isMaxInitialized && adNetwork)
        adNetwork->HideMRec();
    if (admobAdNetwork)
        admobAdNetwork->HideMRec();
    ShowBanner();
}

// ---- interstitial pacing ----------------------------------------------------------------------

bool AdsManager::CanShowAdInThisLevel() {
    // With ad_start_level 5, a stored level of 4 gives 5 > 5 and no ads, while level 5 gives 6 > 5
    // and allows them.
    return Profile::Level() + 1 > RemoteConfig::ad_start_level;
}

// Gives the elapsed time for both pacing checks. It may move lastDisplayInterstitialTime, so it is
// more than a plain query.
double AdsManager::SecondsSinceLastInter() {
    const Engine::WallTime now = WallNow();
    if (now < lastDisplayInterstitialTime) {
        // The clock was set back: the wait starts again now instead of lasting until the clock
        // is back where it was.
        lastDisplayInterstitialTime = now;
        return 0.0;
    }
    return std::chrono::duration<double>(now - lastDisplayInterstitialTime).count();
}

// The checks for connection, memory and level come first; timePassedSinceLastInter is refreshed
// only when all three pass and otherwise keeps its older value.
bool AdsManager::IsInterCanBeSeenAfterLastInter() {
    if (!Utility::IsInternetAvailable())
        return false;
    if (!EnoughMemoryToShow(AdShow_MemoryThershold))
        return false;
    if (!CanShowAdInThisLevel())
        return false;
    timePassedSinceLastInter = SecondsSinceLastInter();
    // The limit is inclusive: with a delay of 30, 29.9 s is refused and 30.0 s passes.
    return timePassedSinceLastInter >= RemoteConfig::interstitialAdDelay;
}

// Unlike the normal check, this one also demands a loaded interstitial, and it measures against
// interstitialQuickAdDelay.
bool AdsManager::IsQuickInterCanBeSeenAfterLastInter() {
    if (!Utility::IsInternetAvailable())
        return false;
    if (!CanShowAdInThisLevel())
        return false;
    if (!IsInterstitialAdLoaded())
        return false;
    timePassedSinceLastInter = SecondsSinceLastInter();
    return timePassedSinceLastInter >= RemoteConfig::interstitialQuickAdDelay;
}

// One ready network is enough; which of them shows the ad is decided later in ShowInterstitial,
// where the mediation network goes first.
bool AdsManager::IsInterstitialAdLoaded() {
    if (admobAdNetwork && admobAdNetwork->IsInterstitialAdLoaded())
        return true;
    return isMaxInitialized && adNetwork && adNetwork->IsInterstitialAdLoaded();
}

bool AdsManager::IsRewardedAdLoaded() {
    if (admobAdNetwork && admobAdNetwork->IsRewardedAdLoaded())
        return true;
    return isMaxAvailable && isMaxInitialized && adNetwork && adNetwork->IsRewardedAdLoaded();
}

bool AdsManager::CallInterstitial(AdsPlacement placement, std::function<void()> actionToCall,
                                  bool /*isQuickAd*/) {
    // When one of these checks refuses, the action is neither run nor stored, and the caller has
    // to continue by itself.
    if (!Utility::IsInternetAvailable() || !CanShowAdInThisLevel() ||
        !EnoughMemoryToShow(AdShow_MemoryThershold))
        return false;
    return CallInterstitialAd(placement, std::move(actionToCall), false);
}

// A false result has two meanings: if pacing or an open interstitial refused the request, the
// action was not run; if no ad was loaded, it has already run here. With true it runs later,
// through RunStoredAction.
bool AdsManager::CallInterstitialAd(AdsPlacement placement, std::function<void()> actionToCall,
                                    bool /*isQuickAd*/) {
    try {
        if (!IsInterCanBeSeenAfterLastInter() || !canShowInterstitial)
            return false;
        AnalyticsManager::LogInterstitialTriedEvent(TriedPath());
        if (IsInterstitialAdLoaded() && canShowInterstitial) {
            // Action and flag are set before the network is called, so a close reported during
            // that call already finds them.
            actionToCallOnInterstitialClose = std::move(actionToCall);
            canShowInterstitial = false;
            ShowInterstitial(ToString(placement));
            // A timer left from an earlier request would otherwise fire early and run the new
            // action.
            StopInterstitialTimeout();
            _interstitialTimeout = StartRoutine(InterstitialTimeout());
            return true;
        }
        if (actionToCall)
            actionToCall();
        return false;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Interstitial request failed: ") + e.what());
        return false;
    } catch (...) {
        Debug::LogError("Interstitial request failed");
        return false;
    }
}

void AdsManager::ShowInterstitial(const std::string& placement) {
    // Closing a full-screen ad can bring the app back to the foreground, which would put an
    // app-open ad right on top. OnAdmobInterstitialClosed lifts the block after a delay.
    canShowAppOpenAd = false;
    if (isMaxAvailable) {
        if (isMaxInitialized && adNetwork && adNetwork->IsInterstitialAdLoaded()) {
            AnalyticsManager::LogInterstitialSuccessEvent(AdNetwork::MaxAdNetwork);
            adNetwork->ShowInterstitial(placement);
            AnalyticsManager::LogInterstitialShownEvent(placement, AdNetwork::MaxAdNetwork);
            return;
        }
        // One request can report a failure here and then a success for the ad network, so the two
        // events are counted per network and not per request.
        AnalyticsManager::LogInterstitialFailedEvent(AdNetwork::MaxAdNetwork);
    }
    if (admobAdNetwork && admobAdNetwork->IsInterstitialAdLoaded()) {
        AnalyticsManager::LogInterstitialSuccessEvent(AdmobPath());
        admobAdNetwork->ShowInterstitial(placement);
        AnalyticsManager::LogInterstitialShownEvent(placement, AdmobPath());
    } else {
        AnalyticsManager::LogInterstitialFailedEvent(AdmobPath());
    }
}

Engine::Routine AdsManager::InterstitialTimeout() {
    // A close that never arrives must not keep the requester waiting for ever.
    co_await Engine::WaitForSecondsRealtime(60.0);
    // Cleared before the action runs: the action may request another interstitial, and its
    // StopInterstitialTimeout would otherwise stop the very routine that is running.
    _interstitialTimeout = {};
    Debug::LogWarning(
        "Interstitial: no close reported within 60 s of real time; the waiting action runs");
    RunStoredAction();
}

void AdsManager::StopInterstitialTimeout() {
    if (_interstitialTimeout)
        StopRoutine(_interstitialTimeout);
    _interstitialTimeout = {};
}

void AdsManager::RunStoredAction() {
    // Taken out first: the action may ask for the next interstitial.
    std::function<void()> action = std::move(actionToCallOnInterstitialClose);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly. A later
    // close or timeout then finds nothing, and each action runs at most once.
    actionToCallOnInterstitialClose = nullptr;
    if (action)
        action();
}

// ---- the end of a full-screen advertisement ---------------------------------------------------

void AdsManager::ResetInterTime() {
    // Restarts the interstitial wait without an ad having been shown.
    lastDisplayInterstitialTime = WallNow();
}

// The timer, the flag and the pacing time are settled before the action runs, so a new request
// from inside the action meets the normal rules. The time scale comes last, so normal speed wins
// over whatever the action set.
void AdsManager::OnInterstitialClosed() {
    StopInterstitialTimeout();
    canShowInterstitial = true;
    lastDisplayInterstitialTime = WallNow();
    RunStoredAction();
    Engine::Time::SetTimeScale(1.f);
}

void AdsManager::OnInterstitialClosed(const std::string& /*adUnit*/,
                                      const Platform::MediationAdInfo& /*info*/) {
    // Takes the ad network's route so that mediation closes also lift the app-open block after the
    // delay.
    OnAdmobInterstitialClosed();
}

void AdsManager::OnAdmobInterstitialClosed() {
    OnInterstitialClosed();
    // Delayed because the foreground event belonging to this close may arrive slightly after it
    // and would still show an app-open ad.
    StartRoutine(ZarnKit::ActionHelper::StartAction([this] { canShowAppOpenAd = true; }, 3.f));
}

void AdsManager::OnInterstitialFailedToDisplay(const std::string& /*adUnit*/,
                                               const Platform::AdError& /*error*/,
                                               const Platform::MediationAdInfo& /*info*/) {
    StopInterstitialTimeout();
    RunStoredAction();
}

// Applies from the next full-screen request on; the choice of networks made at start does not
// change.
void AdsManager::SetRamThreshold(int threshold) {
    AdShow_MemoryThershold = threshold;
}

// ---- app-open advertisements ------------------------------------------------------------------

void AdsManager::StartUpAppOpen() {
    if (!CanShowAppopenOnStart)
        return;
    // A stored count of 0 becomes 1 and this launch shows nothing; the next launch reads 1 and
    // goes on to the routine. The count is not raised further here.
    const int count = GlobalPrefs::AppOpenCount();
    if (count < 1) {
        GlobalPrefs::SetAppOpenCount(count + 1);  // the first launch never gets one
        return;
    }
    StartRoutine(AppOpenAfterStart());
}

Engine::Routine AdsManager::AppOpenAfterStart() {
    co_await Engine::WaitForSecondsRealtime(4.0);
    // The conditions are tested after the 4 s, so an interstitial or rewarded ad opened in the
    // meantime suppresses this one.
    ShowAppOpenAd();
}

// Only the ad network serves app-open ads; the mediation network is not asked.
void AdsManager::ShowAppOpenAd() {
    if (RemoteConfig::enableAppOpen && canShowAppOpenAd && admobAdNetwork)
        admobAdNetwork->ShowAppOpen();
}

void AdsManager::AppStateChanged(Platform::AppState state) {
    if (state == Platform::AppState::Foreground)
        ShowAppOpenAd();
}

// ---- rewarded advertisements ------------------------------------------------------------------

void AdsManager::ShowRewardedAd(const std::string& placement, std::function<void(bool)> callback) {
    try {
        if (!Utility::IsInternetAvailable())
            return;
        if (!EnoughMemoryToShow(AdShow_MemoryThershold))
            return;
        AnalyticsManager::LogRewardedVideoTriedEvent(TriedPath());
        if (isMaxAvailable && isMaxInitialized && adNetwork && adNetwork->IsRewardedAdLoaded()) {
            AnalyticsManager::LogRewardedVideoSuccessEvent(AdNetwork::MaxAdNetwork);
            Debug::Log(" >>> isMaxAvailable " + adNetwork->GetGameObject().Name());
            // Stays false until the close of this ad reaches OnAdmobInterstitialClosed.
            canShowAppOpenAd = false;
            // The result may arrive after the manager is destroyed. The reference is tested before
            // use, and the caller's callback runs even when the manager is gone.
            Engine::Ref<AdsManager> self(this);
            adNetwork->ShowRewardedAd(placement, [self, placement, callback](bool success) {
                if (success && self && self->isMaxAvailable)
                    AnalyticsManager::LogRewardedVideoShownEvent(placement,
                                                                 AdNetwork::MaxAdNetwork);
                if (callback)
                    callback(success);
            });
            return;
        }
        Debug::Log("IsMaxRewardedAdLoaded False");
        if (isMaxAvailable)
            AnalyticsManager::LogRewardedVideoFailedEvent(AdNetwork::MaxAdNetwork);
        const bool admobLoaded = admobAdNetwork && admobAdNetwork->IsRewardedAdLoaded();
        Debug::Log(std::string("IsAdmobRewardedAdLoaded ") + (admobLoaded ? "True" : "False"));
        // Fixed at request time and copied into the callback, so the shown event names the same
        // path as the success event and the callback needs no manager.
        const AdNetwork path = AdmobPath();
        if (admobLoaded) {
            AnalyticsManager::LogRewardedVideoSuccessEvent(path);
            canShowAppOpenAd = false;
            admobAdNetwork->ShowRewardedAd(placement, [placement, callback, path](bool success) {
                if (success)
                    AnalyticsManager::LogRewardedVideoShownEvent(placement, path);
                if (callback)
                    callback(success);
            });
            return;
        }
        AnalyticsManager::LogRewardedVideoFailedEvent(path);
        // With no ad on either network the caller gets its answer immediately, before this method
        // returns.
        if (callback)
            callback(false);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Rewarded request failed: ") + e.what());
    } catch (...) {
        Debug::LogError("Rewarded request failed");
    }
}

// ---- test operations --------------------------------------------------------------------------

void AdsManager::ShowMobInter() {
    if (admobAdNetwork)
        admobAdNetwork->ShowInterstitial("test_inter");
}
void AdsManager::ShowMobRewarded() {
    // The result is dropped; the empty callback only fills the parameter.
    if (admobAdNetwork)
        admobAdNetwork->ShowRewardedAd("test_rv", [](bool) {});
}
void AdsManager::ShowMobBanner() {
    if (admobAdNetwork)
        admobAdNetwork->ShowBanner();
}
void AdsManager::HideMobBanner() {
    if (admobAdNetwork)
        admobAdNetwork->HideBanner();
}
// Leaves isMrecShowing alone, so the banner refresh carries on while this rectangle is visible.
void AdsManager::ShowMobMrecBanner() {
    if (admobAdNetwork)
        admobAdNetwork->ShowMRec("test");
}
void AdsManager::HideMobMrecBanner() {
    if (admobAdNetwork)
        admobAdNetwork->HideMRec();
}
// Pacing is skipped for the request only: the close still arrives through the Hidden event and
// restarts the interstitial wait.
void AdsManager::ShowInter() {
    if (adNetwork)
        adNetwork->ShowInterstitial("test_inter");
}
void AdsManager::ShowRewarded() {
    if (adNetwork)
        adNetwork->ShowRewardedAd("test_rv", [](bool) {});
}
// The refresh loop chooses again on its next round and may replace a banner shown this way.
void AdsManager::ShowMaxBanner() {
    if (adNetwork)
        adNetwork->ShowBanner();
}
void AdsManager::HideMaxBanner() {
    if (adNetwork)
        adNetwork->HideBanner();
}
void AdsManager::ShowMrecBanner() {
    if (adNetwork)
        adNetwork->ShowMRec("test");
}
// Hides the medium rectangle that ShowMrecBanner showed, on the same (mediation) network.
void AdsManager::HideMrecBanner() {
    if (adNetwork)
        adNetwork->HideMRec();
}

}  // namespace Gulpa
