/*
 * Simulates an ad network. The SDK object, each view and each full-screen advertisement share one
 * core, which holds the schedule, the simulation that decides fills, failures and latencies, and
 * the flags for initialised and closed. A request draws its outcome at once, but the answer is
 * posted to a delivery channel and arrives later on the worker. Visible banners and full-screen
 * advertisements are handed to AdScreen, whose callbacks lead back to the reward handler and the
 * closed event. Initialize has to be delivered before loads can succeed, and destroying the SDK
 * sets the closed flag, which queued work tests before it calls anyone.
 */
#include "Platform/Ads/AdNetworkSdk.h"

#include <algorithm>
#include <cmath>

#include "Engine/Log/Debug.h"
#include "Engine/Resources/Settings.h"
#include "Platform/Ads/AdScreen.h"
#include "Platform/Ads/AdSettings.h"

namespace Platform {

struct AdNetworkCore {
    explicit AdNetworkCore(std::shared_ptr<Engine::DeliverySchedule> schedule)
        : Schedule(std::move(schedule)), Simulation("Platform.AdNetwork.") {
        Currency = Engine::Settings::GetString("Platform.AdNetwork.Currency", "USD");
        if (Schedule)
            SdkChannel = Schedule->OpenChannel();
    }

    Engine::DeliveryChannel OpenChannel() const {
        return Schedule ? Schedule->OpenChannel() : Engine::DeliveryChannel{};
    }
    double EventLatency() const { return Simulation.Timing().EventLatency; }
    AdValue ValueOf(AdKind kind) const {
        // Converts to micro-units by rounding, so 0.0125 becomes 12500. Truncation could lose one
        // unit when the floating-point product lands just below a whole number.
        return {std::llround(Simulation.Revenue(kind) * 1e6), Currency};
    }
    // Initialisation is tested first, so a malformed unit requested too early gets code 0, not
    // code 1. An empty result means the request may go on to the simulation.
    std::optional<AdError> RequestError(const std::string& unit) const {
        if (!Initialized)
            return AdError{0, "the SDK is not initialised"};
        if (!IsAdNetworkUnitId(unit))
            return AdError{1, "malformed ad unit identifier"};
        return std::nullopt;
    }
    void WarnWithoutSchedule() {
        // The exchange lets only the first caller log, even when several threads arrive together.
        if (!Schedule && !Warned.exchange(true))
            Engine::Debug::LogError("Ad-network SDK: no world to deliver events; requests ignored");
    }

    std::shared_ptr<Engine::DeliverySchedule> Schedule;
    AdSimulation Simulation;
    std::string Currency;
    Engine::DeliveryChannel SdkChannel;
    // Written by the work Initialize posts to the worker and read by loads on the calling thread,
    // hence atomic.
    std::atomic<bool> Initialized{false};
    std::atomic<bool> Closed{false};
    std::atomic<bool> Warned{false};
    // Guards TestDevices; the flags above are atomic and do not need it.
    std::mutex Mutex;
    std::vector<std::string> TestDevices;
};

ViewSize ViewSize::AnchoredAdaptive(int width) {
    width = std::max(0, width);
    // The height is 15% of the width, kept between 50 and 90: width 320 gives 48 and so 50, 400
    // gives 60, 800 gives 120 and so 90. A negative width has become 0, which stands for the full
    // screen width and gets height 50.
    return {width, std::clamp(static_cast<int>(std::lround(width * 0.15)), 50, 90)};
}

// ---- views ------------------------------------------------------------------------------------

AdView::AdView(std::shared_ptr<AdNetworkCore> core, std::string adUnitId, ViewSize size,
               ViewPosition position)
    : _core(std::move(core)),
      _unit(std::move(adUnitId)),
      _size(size),
      _position(position),
      _kind(size == ViewSize::MediumRectangle() ? AdKind::MRec : AdKind::Banner),
      _viewId(AdScreen::NewViewId()),
      _channel(_core->OpenChannel()) {}

// AdScreen stores a plain description under the view's id, not a reference to the view, so the
// entry would stay on screen if it were not removed here.
AdView::~AdView() {
    AdScreen::HideBanner(_viewId);
}

// Queued work holds the view weakly: an event does not keep a view alive, and is dropped once the
// view is gone or destroyed or the SDK is closed. The view must be owned by a shared_ptr, or the
// weak pointer is empty and its events are lost. The lock is released before work runs, because
// the work posted by Load takes the same non-recursive mutex.
void AdView::Post(double latency, std::function<void(AdView&)> work) {
    _core->WarnWithoutSchedule();
    _channel.Post(latency, [weak = weak_from_this(), work = std::move(work)] {
        auto view = weak.lock();
        if (!view || view->_core->Closed)
            return;
        {
            std::lock_guard lock(view->_mutex);
            if (view->_destroyed)
                return;
        }
        work(*view);
    });
}

void AdView::Load() {
    std::lock_guard lock(_mutex);
    if (_destroyed || _loading)
        return;
    // Refusals are also reported through LoadFailed after the event latency, not from inside this
    // call. _loading stays false, so the next Load need not wait for that event.
    if (auto error = _core->RequestError(_unit)) {
        Post(_core->EventLatency(), [e = *error](AdView& v) { v.LoadFailed.Invoke(e); });
        return;
    }
    // The outcome is drawn when the request is made, so successive outcomes go to requests in the
    // order of the Load calls, whatever their latencies.
    const LoadOutcome outcome = _core->Simulation.NextLoad(_kind);
    _loading = true;
    Post(outcome.Latency, [outcome](AdView& v) {
        const bool filled = outcome.Answer == LoadOutcome::Result::Filled;
        bool impression = false;
        {
            std::lock_guard relock(v._mutex);
            v._loading = false;
            v._loaded = filled;
            // Visibility counts at the time of the answer. A view hidden while loading gets Loaded
            // without Paid; a later Show then displays it and posts Paid.
            impression = filled && v._visible;
            // The banner is put up under the view's lock, so Hide or Destroy on another thread
            // cannot slip in between the visibility test and this call and leave a hidden view on
            // screen.
            if (impression)
                AdScreen::ShowBanner(
                    v._viewId, {"ad-network", v._kind, v._position, v._size.Width, v._size.Height});
        }
        // Handlers run after the lock is released, so they may call Load, Show or Hide on this
        // view.
        if (!filled) {
            v.LoadFailed.Invoke(outcome.Answer == LoadOutcome::Result::NoFill
                                    ? AdError{3, "no fill"}
                                    : AdError{2, "network error"});
            return;
        }
        v.Loaded.Invoke();
        if (impression)
            v.Paid.Invoke(v._core->ValueOf(v._kind));
    });
}

void AdView::Show() {
    std::lock_guard lock(_mutex);
    // A view starts visible, so Show matters only after Hide; repeating it does not pay a second
    // impression.
    if (_destroyed || _visible)
        return;
    _visible = true;
    // With nothing loaded yet only the wish to be visible is recorded, and the load's answer puts
    // the banner up.
    if (!_loaded)
        return;
    AdScreen::ShowBanner(_viewId, {"ad-network", _kind, _position, _size.Width, _size.Height});
    Post(_core->EventLatency(), [](AdView& v) { v.Paid.Invoke(v._core->ValueOf(v._kind)); });
}

// _loaded is kept, so a later Show displays the same advertisement without a new load and pays
// another impression.
void AdView::Hide() {
    std::lock_guard lock(_mutex);
    _visible = false;
    AdScreen::HideBanner(_viewId);
}

void AdView::Destroy() {
    std::lock_guard lock(_mutex);
    _destroyed = true;
    _visible = false;
    AdScreen::HideBanner(_viewId);
}

bool AdView::IsVisible() const {
    std::lock_guard lock(_mutex);
    return _visible;
}

bool AdView::IsLoaded() const {
    std::lock_guard lock(_mutex);
    return _loaded && !_destroyed;
}

// ---- full-screen advertisements -------------------------------------------------------------

FullScreenAd::FullScreenAd(std::shared_ptr<AdNetworkCore> core, AdKind kind, std::string adUnitId)
    : _core(std::move(core)),
      _kind(kind),
      _unit(std::move(adUnitId)),
      _channel(_core->OpenChannel()) {}

// Does not look at the screen: Show can still fail with code 6 while another advertisement
// occupies it.
bool FullScreenAd::CanShow() const {
    return !_shown && !_core->Closed;
}

void FullScreenAd::Post(double latency, std::function<void(FullScreenAd&)> work) {
    // Strong: the SDK keeps an advertisement alive while its events are on their way.
    _channel.Post(latency, [self = shared_from_this(), work = std::move(work)] {
        if (!self->_core->Closed)
            work(*self);
    });
}

void FullScreenAd::Show() {
    Show(nullptr);
}

void FullScreenAd::Show(std::function<void(const Reward&)> onReward) {
    const double latency = _core->EventLatency();
    auto fail = [&](AdError error) {
        Post(latency, [error](FullScreenAd& ad) { ad.FailedToShow.Invoke(error); });
    };
    // The exchange claims the advertisement in one step, so of two simultaneous calls only one
    // goes on. A failed display (code 5) leaves the claim in place, and the object cannot be shown
    // again.
    if (_shown.exchange(true))
        return fail({4, "the advertisement was already shown"});
    if (!_core->Simulation.NextShowDisplays(_kind))
        return fail({5, "the advertisement failed to show"});
    const AdTiming& timing = _core->Simulation.Timing();
    AdScreen::Opening opening;
    opening.Kind = _kind == AdKind::Rewarded  ? ScreenAdKind::Rewarded
                   : _kind == AdKind::AppOpen ? ScreenAdKind::AppOpen
                                              : ScreenAdKind::Interstitial;
    opening.Source = "ad-network";
    // Runs at least as long as the event latency: a configured duration of 0 with a latency of 0.1
    // gives 0.1, so the countdown does not end before Opened is due.
    opening.Duration = std::max(timing.Duration[static_cast<std::size_t>(_kind)], latency);
    opening.SkipAfter = _kind == AdKind::Rewarded ? timing.RewardedSkipAfter : timing.SkipAfter;
    opening.AutoClose = timing.AutoClose;
    auto self = shared_from_this();
    // AdScreen calls OnFinished only when the whole duration has run, so closing early after the
    // skip delay gives no reward. Both callbacks hold the advertisement strongly, which keeps it
    // alive while it is on screen.
    if (onReward)
        opening.OnFinished = [self, onReward] {
            if (!self->_core->Closed)
                onReward(Reward{"reward", 1});
        };
    opening.OnClosed = [self, latency](bool) {
        self->Post(latency, [](FullScreenAd& ad) { ad.Closed.Invoke(); });
    };
    if (!_core->Schedule || !AdScreen::Open(*_core->Schedule, std::move(opening))) {
        // The screen was not available, so the claim is given back and the same advertisement can
        // be shown later.
        _shown = false;
        return fail({6, "another full-screen advertisement is showing"});
    }
    Post(latency, [](FullScreenAd& ad) { ad.Opened.Invoke(); });
    // Posted after Opened on the same channel, which keeps its order, so the zero latency does not
    // let Paid overtake Opened.
    Post(0.0, [](FullScreenAd& ad) { ad.Paid.Invoke(ad._core->ValueOf(ad._kind)); });
}

// ---- the SDK ------------------------------------------------------------------------------------

AdNetworkSdk::AdNetworkSdk(std::shared_ptr<Engine::DeliverySchedule> schedule)
    : _core(std::make_shared<AdNetworkCore>(schedule)),
      _consent(std::make_unique<ConsentService>(schedule)),
      _appState(std::make_unique<AppStateNotifier>(schedule)) {}

// Views, advertisements and queued work share the core and may outlive the SDK; they find the flag
// there and stay silent.
AdNetworkSdk::~AdNetworkSdk() {
    _core->Closed = true;
}

AdSimulation& AdNetworkSdk::Simulation() {
    return _core->Simulation;
}

void AdNetworkSdk::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    _core->WarnWithoutSchedule();
    _core->SdkChannel.Post(_core->Simulation.InitLatency(),
                           [core = _core, onComplete = std::move(onComplete)] {
                               if (core->Closed)
                                   return;
                               // Set before the callback, so loads started from inside onComplete
                               // already pass the initialisation check.
                               core->Initialized = true;
                               if (onComplete)
                                   onComplete(InitializationStatus{true});
                           });
}

bool AdNetworkSdk::IsInitialized() const {
    return _core->Initialized;
}

void AdNetworkSdk::SetTestDeviceIds(std::vector<std::string> ids) {
    std::erase_if(ids, [](const std::string& id) { return !IsConsentTestDeviceId(id); });
    std::lock_guard lock(_core->Mutex);
    _core->TestDevices = std::move(ids);
}

std::vector<std::string> AdNetworkSdk::TestDeviceIds() const {
    std::lock_guard lock(_core->Mutex);
    return _core->TestDevices;
}

std::shared_ptr<AdView> AdNetworkSdk::CreateAdView(std::string adUnitId, ViewSize size,
                                                   ViewPosition position) {
    return std::make_shared<AdView>(_core, std::move(adUnitId), size, position);
}

void AdNetworkSdk::LoadInterstitial(std::string unit, LoadCallback onLoaded) {
    Load(AdKind::Interstitial, std::move(unit), std::move(onLoaded));
}

void AdNetworkSdk::LoadRewarded(std::string unit, LoadCallback onLoaded) {
    Load(AdKind::Rewarded, std::move(unit), std::move(onLoaded));
}

void AdNetworkSdk::LoadAppOpen(std::string unit, LoadCallback onLoaded) {
    Load(AdKind::AppOpen, std::move(unit), std::move(onLoaded));
}

void AdNetworkSdk::Load(AdKind kind, std::string unit, LoadCallback onLoaded) {
    _core->WarnWithoutSchedule();
    // Each request is its own source: answers of different requests may overtake each other.
    Engine::DeliveryChannel channel = _core->OpenChannel();
    // Captures the core rather than the SDK object, so a late answer can still test Closed after
    // the SDK has been destroyed.
    auto answer = [core = _core, onLoaded = std::move(onLoaded)](std::shared_ptr<FullScreenAd> ad,
                                                                 std::optional<AdError> error) {
        if (!core->Closed && onLoaded)
            onLoaded(std::move(ad), std::move(error));
    };
    if (auto error = _core->RequestError(unit)) {
        channel.Post(_core->EventLatency(), [answer, e = *error] { answer(nullptr, e); });
        return;
    }
    const LoadOutcome outcome = _core->Simulation.NextLoad(kind);
    channel.Post(outcome.Latency, [answer, outcome, kind, unit, core = _core] {
        switch (outcome.Answer) {
            case LoadOutcome::Result::Filled:
                // The advertisement object is created only on delivery; it lives on only if the
                // callback keeps the pointer.
                return answer(std::make_shared<FullScreenAd>(core, kind, unit), std::nullopt);
            case LoadOutcome::Result::NoFill:
                return answer(nullptr, AdError{3, "no fill"});
            case LoadOutcome::Result::Failed:
                return answer(nullptr, AdError{2, "network error"});
        }
    });
}

}  // namespace Platform
