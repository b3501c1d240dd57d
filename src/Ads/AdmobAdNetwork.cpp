/*
 * Drives the ad SDK from start-up to the end of each advertisement. Initialize reads the settings,
 * then goes through the consent steps or straight to InitAdmob; once the SDK answers,
 * LoadingRoutine starts the first loads. SDK callbacks go through a MainThreadPoster, so the
 * slots, loaded flags, retry counters and impression records change in posted handlers or direct
 * calls, without locks. The reward is the exception: its handler sets a shared atomic flag, which
 * Update turns into the stored callback. App-open advertisements also change the time scale, and
 * their close, failed show and guard all finish in OnAppOpenEnded.
 */
#include "Ads/AdmobAdNetwork.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "Ads/AdsManager.h"
#include "Ads/MainThreadPoster.h"
#include "Ads/RevenueEventsManager.h"
#include "Analytics/AnalyticsManager.h"
#include "Analytics/ByteBrewAnalyticsManager.h"
#include "Analytics/GAManager.h"
#include "Engine/Device/Device.h"
#include "Engine/Log/Debug.h"
#include "Engine/Loop/World.h"
#include "Engine/Time/Time.h"
#include "Kit/Events/EventManager.h"
#include "Kit/Utility/Utility.h"

namespace Gulpa {

using Engine::Debug;
using ZarnKit::Events::EventManager;

namespace {

// The load stamp and the age check of the app-open advertisement both take their time here, so
// their difference is measured on one clock, the world's own.
Engine::WallTime WallNow() {
    return Engine::World::Current().GetClock().WallNow();
}

// A load can hand over neither an advertisement nor an error, and reading an empty optional is
// undefined, so the log lines get a fixed text in that case.
std::string ErrorText(const std::optional<Platform::AdError>& error) {
    return error ? error->Message : std::string("no advertisement");
}

}  // namespace

// ---- start-up ---------------------------------------------------------------------------------

void AdmobAdNetwork::SetUpAdKeys() {
    _settings = Platform::ReadAdNetworkSettings();
    BOTTOM_BANNER_AD_UNIT_ID = _settings.BannerUnit;
    INTER_AD_UNIT_ID = _settings.InterstitialUnit;
    REWARDED_AD_UNIT_ID = _settings.RewardedUnit;
    APP_OPEN_AD_UNIT_ID = _settings.AppOpenUnit;
    MREC_AD_UNIT_ID = _settings.MRecUnit;
}

// The unit fields are filled before either check, so they hold the settings even when start-up
// stops here. The consent steps and InitAdmob use Sdk without testing it and rely on the null
// check below.
void AdmobAdNetwork::Initialize() {
    SetUpAdKeys();
    if (!Sdk)
        return;
    if (!_settings.Valid) {
        Debug::LogWarning("The ad network is unavailable: its settings are malformed");
        return;
    }
    if (isAdmobOnly)
        RequestConsent();
    else
        InitAdmob();
}

// First of up to three asynchronous steps: information update, form load, form shown. Each
// captures the poster by value because the answer can come after this function has returned.
void AdmobAdNetwork::RequestConsent() {
    Platform::ConsentRequest request;
    request.DebugGeographyEea = true;
    request.TestDeviceHashedIds = {_settings.TestDeviceId};
    const MainThreadPoster<AdmobAdNetwork> post(this);
    Sdk->Consent().RequestInfoUpdate(request, [post](std::optional<Platform::ConsentError> error) {
        post([error](AdmobAdNetwork& n) { n.OnConsentInfoUpdated(error); });
    });
}

void AdmobAdNetwork::OnConsentInfoUpdated(std::optional<Platform::ConsentError> error) {
    if (error) {
        Debug::LogError("Consent information update failed: " + error->Message);
        return;  // the SDK is not started in this run
    }
    Platform::ConsentService& consent = Sdk->Consent();
    // Any status but Required needs no form and goes straight to the SDK. If consent is required
    // but no form is available, start-up ends here and no advertisement is loaded.
    if (consent.Status() != Platform::ConsentStatus::Required) {
        InitAdmob();
        return;
    }
    if (!consent.IsFormAvailable())
        return;
    const MainThreadPoster<AdmobAdNetwork> post(this);
    consent.LoadForm([post](std::shared_ptr<Platform::ConsentForm> form,
                            std::optional<Platform::ConsentError> formError) {
        post([form, formError](AdmobAdNetwork& n) { n.OnConsentFormLoaded(form, formError); });
    });
}

void AdmobAdNetwork::OnConsentFormLoaded(std::shared_ptr<Platform::ConsentForm> form,
                                         std::optional<Platform::ConsentError> error) {
    if (error) {
        Debug::LogError("Consent form failed to load: " + error->Message);
        return;
    }
    // The member keeps the form alive while it is on screen; the reference held by the posted
    // handler ends with that handler.
    _consentForm = std::move(form);
    // The status is read again because the form was loaded asynchronously and the earlier answer
    // may no longer hold.
    if (Sdk->Consent().Status() != Platform::ConsentStatus::Required) {
        InitAdmob();
        return;
    }
    const MainThreadPoster<AdmobAdNetwork> post(this);
    _consentForm->Show([post](std::optional<Platform::ConsentError> dismissError) {
        post([dismissError](AdmobAdNetwork& n) {
            if (dismissError) {
                Debug::LogError("Consent form failed: " + dismissError->Message);
                return;
            }
            n.InitAdmob();
        });
    });
}

void AdmobAdNetwork::InitAdmob() {
    const MainThreadPoster<AdmobAdNetwork> post(this);
    // The reported status is not examined: the answer itself is what lets the loads begin.
    Sdk->Initialize([post](const Platform::InitializationStatus&) {
        post([](AdmobAdNetwork& n) { n.OnSdkInitialized(); });
    });
}

void AdmobAdNetwork::OnSdkInitialized() {
    _sdkInitialized = true;
    // Set before the loading routine starts, so that the first requests are already made with it.
    Sdk->SetTestDeviceIds({_settings.TestDeviceId});
    StartRoutine(LoadingRoutine());
}

// Spreads the first loads out in real time: banner at 0 s, app-open at about 1 s, interstitial at
// 2 s and rewarded at 3 s. The banner view must exist before LoadBanner, since with an empty slot
// LoadView would only create the view and load nothing.
Engine::Routine AdmobAdNetwork::LoadingRoutine() {
    CreateBannerView();
    LoadBanner();
    co_await Engine::WaitForSecondsRealtime(1.0);
    LoadAppOpenAd();
    co_await Engine::WaitForSecondsRealtime(1.0);
    LoadInterstitialAd();
    co_await Engine::WaitForSecondsRealtime(1.0);
    LoadRewardedAd();
}

// ---- banner and medium rectangle --------------------------------------------------------------

std::shared_ptr<Platform::AdView> AdmobAdNetwork::CreateView(
    std::shared_ptr<Platform::AdView>& slot, const std::string& unit, Platform::ViewSize size,
    bool& loaded, AdImpressionData& imp) {
    // The slot, flag and impression record are the caller's own members, passed by reference, and
    // are replaced together. Clearing the flag keeps a new, still empty view from passing for a
    // loaded one.
    if (slot)
        slot->Destroy();
    loaded = false;
    slot = Sdk->CreateAdView(unit, size, Platform::ViewPosition::Bottom);
    imp = AdImpressionData(
        unit, size == Platform::ViewSize::MediumRectangle() ? AdFormat::MREC : AdFormat::Banner);
    return slot;
}

void AdmobAdNetwork::CreateBannerView() {
    if (!Sdk)
        return;
    auto view = CreateView(_bannerView, BOTTOM_BANNER_AD_UNIT_ID,
                           Platform::ViewSize::AnchoredAdaptive(0), isBannerLoaded, bannerImp);
    const MainThreadPoster<AdmobAdNetwork> post(this);
    // Used only to compare identities, never dereferenced, because the view may be gone when the
    // posted handler runs. Capturing the shared pointer instead would make the view's own event
    // keep the view alive.
    Platform::AdView* raw = view.get();
    // Events of a view that has since been replaced no longer describe the banner.
    view->Loaded.Add([post, raw] {
        post([raw](AdmobAdNetwork& n) {
            if (n._bannerView.get() != raw)
                return;
            n.initComplete = true;
            n.isBannerLoaded = true;
            n._bannerView->Hide();  // a loaded banner stays hidden until ShowBanner
        });
    });
    view->LoadFailed.Add([post, raw](const Platform::AdError&) {
        post([raw](AdmobAdNetwork& n) {
            if (n._bannerView.get() == raw)
                n.isBannerLoaded = false;
        });
    });
    // The value is copied into the posted handler, as the reference need not outlast the event.
    view->Paid.Add([post](const Platform::AdValue& value) {
        post([value](AdmobAdNetwork& n) {
            RevenueEventsManager::ReportRevenue_Admob(value, n.bannerImp);
        });
    });
}

void AdmobAdNetwork::CreateMREC() {
    if (!Sdk)
        return;
    auto view = CreateView(MrecView, MREC_AD_UNIT_ID, Platform::ViewSize::MediumRectangle(),
                           isMRecLoaded, mrecImp);
    const MainThreadPoster<AdmobAdNetwork> post(this);
    Platform::AdView* raw = view.get();
    view->Loaded.Add([post, raw] {
        post([raw](AdmobAdNetwork& n) {
            if (n.MrecView.get() != raw)
                return;
            n.isMRecLoaded = true;
            n.MrecView->Hide();
        });
    });
    view->LoadFailed.Add([post, raw](const Platform::AdError&) {
        post([raw](AdmobAdNetwork& n) {
            if (n.MrecView.get() == raw)
                n.isMRecLoaded = false;
        });
    });
    view->Paid.Add([post](const Platform::AdValue& value) {
        post([value](AdmobAdNetwork& n) {
            RevenueEventsManager::ReportRevenue_Admob(value, n.mrecImp);
        });
    });
}

// Does one step per call. With an empty slot the first call only creates the view and the second
// one loads it. A slot that is already loaded gets a fresh, unloaded view instead, so callers test
// the loaded flag first if they want to keep what they have.
void AdmobAdNetwork::LoadView(std::shared_ptr<Platform::AdView>& slot, bool loaded,
                              void (AdmobAdNetwork::*create)()) {
    if (!Sdk || !ZarnKit::Utility::IsInternetAvailable())
        return;
    if (!slot || loaded) {
        (this->*create)();  // loaded on the next call
        return;
    }
    slot->Load();
    slot->Hide();
}

void AdmobAdNetwork::LoadBanner() {
    LoadView(_bannerView, isBannerLoaded, &AdmobAdNetwork::CreateBannerView);
}

void AdmobAdNetwork::LoadMREC() {
    LoadView(MrecView, isMRecLoaded, &AdmobAdNetwork::CreateMREC);
}

// A call without a loaded banner starts a load and shows nothing. The Loaded handler hides the
// view, so the caller has to ask again once the load is done.
void AdmobAdNetwork::ShowBanner() {
    if (!IsBannerAdLoaded()) {
        LoadBanner();
        return;
    }
    AnalyticsManager::LogBannerShownEvent(AdNetwork::AdmobAdNetwork);
    _bannerView->Show();
}

void AdmobAdNetwork::HideBanner() {
    if (_bannerView)
        _bannerView->Hide();
}

// If no view exists yet, the first call creates it, the second starts the load, and a later one
// shows it once loaded. The shown events are logged only on that last path.
void AdmobAdNetwork::ShowMRec(const std::string& placement) {
    if (!IsMrecAdLoaded()) {
        LoadMREC();
        return;
    }
    ByteBrewAnalyticsManager::LogMRecShownEvent(placement);
    GAManager::LogMRecShownEvent(placement, AdNetwork::AdmobAdNetwork);
    MrecView->Show();
}

void AdmobAdNetwork::HideMRec() {
    if (MrecView)
        MrecView->Hide();
}

// ---- back-off ---------------------------------------------------------------------------------

void AdmobAdNetwork::RetryLater(int& attempt, const char* name, void (AdmobAdNetwork::*load)()) {
    // The counter belongs to the caller and goes on rising; only the exponent is capped at 6. The
    // third failure in a row gives 2^3 = 8 s, and the sixth and later ones 64 s.
    ++attempt;
    const float delay = std::pow(2.f, static_cast<float>(std::min(attempt, 6)));
    Invoke(name, delay, [this, load] { (this->*load)(); });
}

// ---- interstitial -----------------------------------------------------------------------------

void AdmobAdNetwork::LoadInterstitialAd() {
    // The advertisement held so far stays in its slot until a new one arrives, so a failed load
    // does not empty it.
    if (!Sdk)
        return;
    const MainThreadPoster<AdmobAdNetwork> post(this);
    Sdk->LoadInterstitial(INTER_AD_UNIT_ID, [post](std::shared_ptr<Platform::FullScreenAd> ad,
                                                   std::optional<Platform::AdError> error) {
        post([ad, error](AdmobAdNetwork& n) { n.OnInterstitialLoaded(ad, error); });
    });
    interImp = AdImpressionData(INTER_AD_UNIT_ID, AdFormat::Interstitial);
}

void AdmobAdNetwork::OnInterstitialLoaded(std::shared_ptr<Platform::FullScreenAd> ad,
                                          std::optional<Platform::AdError> error) {
    if (!ad || error) {
        RetryLater(_retryInterstitialAttempt, "LoadInterstitialAd",
                   &AdmobAdNetwork::LoadInterstitialAd);
        return;
    }
    _interstitialAd = ad;
    // After a success the next failure starts again from a wait of 2 s.
    _retryInterstitialAttempt = 0;
    const MainThreadPoster<AdmobAdNetwork> post(this);
    ad->Paid.Add([post](const Platform::AdValue& value) {
        post([value](AdmobAdNetwork& n) {
            RevenueEventsManager::ReportRevenue_Admob(value, n.interImp);
        });
    });
    ad->Closed.Add([post] {
        post([](AdmobAdNetwork& n) {
            EventManager::DoFireAdmobAdClosed();
            n.LoadInterstitialAd();
        });
    });
    // A failed show also fires the closed event, so that listeners waiting for the end of the
    // advertisement are not left waiting.
    ad->FailedToShow.Add([post](const Platform::AdError&) {
        post([](AdmobAdNetwork&) {
            AnalyticsManager::LogInterVideoDisplayFailedEvent(AdNetwork::AdmobAdNetwork);
            EventManager::DoFireAdmobAdClosed();
        });
    });
}

// The pointer alone is not enough: an advertisement already shown stays in the slot until its
// replacement arrives, so CanShow has the last word.
bool AdmobAdNetwork::IsInterstitialAdLoaded() {
    return _interstitialAd && _interstitialAd->CanShow();
}

void AdmobAdNetwork::ShowInterstitial(const std::string& /*placement*/) {
    if (IsInterstitialAdLoaded())
        _interstitialAd->Show();
}

// ---- rewarded ---------------------------------------------------------------------------------

void AdmobAdNetwork::LoadRewardedAd() {
    if (!Sdk)
        return;
    const MainThreadPoster<AdmobAdNetwork> post(this);
    Sdk->LoadRewarded(REWARDED_AD_UNIT_ID, [post](std::shared_ptr<Platform::FullScreenAd> ad,
                                                  std::optional<Platform::AdError> error) {
        post([ad, error](AdmobAdNetwork& n) { n.OnRewardedLoaded(ad, error); });
    });
    rewardedImp = AdImpressionData(REWARDED_AD_UNIT_ID, AdFormat::Rewarded);
}

void AdmobAdNetwork::OnRewardedLoaded(std::shared_ptr<Platform::FullScreenAd> ad,
                                      std::optional<Platform::AdError> error) {
    // Either sign of failure, no advertisement or an error, leads to the retry and leaves the slot
    // as it was.
    if (!ad || error) {
        Debug::LogError("Rewarded ad failed to load an ad with error : " + ErrorText(error));
        RetryLater(_retryRewardedAttempt, "LoadRewardedAd", &AdmobAdNetwork::LoadRewardedAd);
        return;
    }
    _retryRewardedAttempt = 0;
    _rewardedAd = ad;
    const MainThreadPoster<AdmobAdNetwork> post(this);
    ad->Paid.Add([post](const Platform::AdValue& value) {
        post([value](AdmobAdNetwork& n) {
            RevenueEventsManager::ReportRevenue_Admob(value, n.rewardedImp);
        });
    });
    ad->Closed.Add([post] {
        post([](AdmobAdNetwork& n) {
            n.LoadRewardedAd();
            EventManager::DoFireAdmobAdClosed();
        });
    });
    ad->FailedToShow.Add([post](const Platform::AdError&) {
        post([](AdmobAdNetwork&) {
            AnalyticsManager::LogRewardedVideoDisplayFailedEvent(AdNetwork::AdmobAdNetwork);
        });
    });
}

bool AdmobAdNetwork::IsRewardedAdLoaded() {
    return _rewardedAd && _rewardedAd->CanShow();
}

void AdmobAdNetwork::ShowRewardedAd(const std::string& /*placement*/,
                                    std::function<void(bool)> callback) {
    if (!IsRewardedAdLoaded())
        return;  // the callback is never called
    // Stored before Show, so that the callback is in place when Update sees the flag. The handler
    // holds its own share of the flag, which therefore stays valid even if this object is gone by
    // then.
    rewardedCallBack = std::move(callback);
    // The only handler that is not handed over: it sets the flag that Update polls.
    _rewardedAd->Show([flag = _rewardVideoFlag](const Platform::Reward&) { flag->store(true); });
}

// The exchange reads and clears the flag in one step, so a reward is taken once and one set at the
// same moment by the worker thread is not lost. Without a callback the flag is still used up.
void AdmobAdNetwork::Update() {
    if (!_rewardVideoFlag->exchange(false))
        return;
    if (!rewardedCallBack)
        return;
    StartRoutine(DeliverReward());
    EventManager::DoFireAdmobAdClosed();
}

Engine::Routine AdmobAdNetwork::DeliverReward() {
    co_await Engine::WaitForSecondsRealtime(0.25);
    // Moved to a local and cleared before the call, so that a callback which shows another
    // rewarded advertisement can store a new one without having it wiped. A moved-from
    // std::function has no specified content, hence the explicit null.
    std::function<void(bool)> callback = std::move(rewardedCallBack);
    rewardedCallBack = nullptr;
    if (callback)
        callback(true);
}

// ---- app-open ---------------------------------------------------------------------------------

bool AdmobAdNetwork::IsAdAvailable() const {
    if (!appOpenAd)
        return false;
    // The age is in hours with fractions: loaded at 10:00, it is 3.5 at 13:30 and still usable,
    // and 4.0 at 14:00, when it no longer is.
    const auto age = std::chrono::duration<double, std::ratio<3600>>(WallNow() - appOpenLoadTime);
    // Loaded "in the future": the clock was set back, so its age is unknown and it counts as
    // stale rather than fresh until the clock has caught up.
    return age.count() >= 0.0 && age.count() < 4.0;
}

void AdmobAdNetwork::LoadAppOpenAd() {
    // A fresh advertisement makes this a no-op. A stale one stays held until its replacement
    // arrives, with IsAdAvailable keeping it off the screen.
    if (!Sdk || IsAdAvailable())
        return;
    const MainThreadPoster<AdmobAdNetwork> post(this);
    try {
        Sdk->LoadAppOpen(APP_OPEN_AD_UNIT_ID, [post](std::shared_ptr<Platform::FullScreenAd> ad,
                                                     std::optional<Platform::AdError> error) {
            post([ad, error](AdmobAdNetwork& n) { n.OnAppOpenLoaded(ad, error); });
        });
    } catch (...) {
        // A request the SDK refuses leaves no app-open advertisement; the next load tries again.
    }
}

void AdmobAdNetwork::OnAppOpenLoaded(std::shared_ptr<Platform::FullScreenAd> ad,
                                     std::optional<Platform::AdError> error) {
    // Only the missing advertisement counts as failure here; the error just feeds the log. No
    // retry is scheduled, unlike for the interstitial and rewarded loads.
    if (!ad) {
        Debug::Log("Failed to load APPOPEN ad. (reason: " + ErrorText(error) + ")");
        return;
    }
    // Taken on arrival, not at the request, and set together with the advertisement because
    // IsAdAvailable judges the two as a pair.
    appOpenLoadTime = WallNow();
    appOpenAd = ad;
    appOpenImp = AdImpressionData(APP_OPEN_AD_UNIT_ID, AdFormat::AppOpen);
    const MainThreadPoster<AdmobAdNetwork> post(this);
    ad->Paid.Add([post](const Platform::AdValue& value) {
        post([value](AdmobAdNetwork& n) {
            RevenueEventsManager::ReportRevenue_Admob(value, n.appOpenImp);
        });
    });
    ad->Opened.Add([post] { post([](AdmobAdNetwork& n) { n.OnAppOpenOpened(); }); });
    ad->Closed.Add([post] {
        post([](AdmobAdNetwork& n) {
            // Without this test a late close would end things a second time and throw away the
            // replacement that may have been loaded meanwhile.
            if (!n.isShowingAppOpenAd)
                return;  // already taken as ended by the guard
            n.OnAppOpenEnded();
            Debug::Log(">>> [AppOpen]: App open ad full screen content closed.");
            // Reached only by a reported close, not by the guard or a failed show.
            if (AdsManager* manager = AdsManager::Instance())
                manager->ResetInterTime();
        });
    });
    ad->FailedToShow.Add([post](const Platform::AdError& showError) {
        post([showError](AdmobAdNetwork& n) {
            n.OnAppOpenEnded();
            Debug::LogError("App open ad failed to open full screen content with error : " +
                            showError.Message);
        });
    });
}

void AdmobAdNetwork::OnAppOpenOpened() {
    isShowingAppOpenAd = true;
    // At this scale 60 s of real time are 0.006 s of game time, so load retries, which wait in
    // game time, practically stand still until the advertisement ends.
    Engine::Time::SetTimeScale(0.0001f);
    Debug::Log(">>> [AppOpen]: App open ad full screen content opened.");
    // Only one guard may run: an older one left behind would end the new advertisement too early.
    if (_appOpenGuard)
        StopRoutine(_appOpenGuard);
    _appOpenGuard = StartRoutine(AppOpenGuard());
}

Engine::Routine AdmobAdNetwork::AppOpenGuard() {
    // Real time: the game time it would wait on is the time this advertisement has paused.
    co_await Engine::WaitForSecondsRealtime(kAppOpenGuardSeconds);
    // Cleared first because OnAppOpenEnded stops whatever routine the handle names, which here
    // would be the one now running.
    _appOpenGuard = {};
    Debug::LogWarning("App open ad: no close reported within 60 s of real time; the game goes on");
    OnAppOpenEnded();
}

void AdmobAdNetwork::OnAppOpenEnded() {
    if (_appOpenGuard)
        StopRoutine(_appOpenGuard);
    _appOpenGuard = {};
    Engine::Time::SetTimeScale(1.f);
    // Must come before the load below: while a shown advertisement under four hours old is still
    // held, IsAdAvailable is true and LoadAppOpenAd would return without a request.
    appOpenAd = nullptr;
    isShowingAppOpenAd = false;
    LoadAppOpenAd();
}

void AdmobAdNetwork::ShowAppOpen() {
    // The order matters: IsAdAvailable also proves the pointer is not null, which the CanShow call
    // relies on. The flag stops a second show while one is open.
    if (IsAdAvailable() && !isShowingAppOpenAd && appOpenAd->CanShow())
        appOpenAd->Show();
}

}  // namespace Gulpa
