/*
 * Simulates a mediation SDK around one shared core that holds a record for each ad unit. A public
 * call takes the mutex, checks the unit, settles the outcome and posts the result to the unit's
 * channel. The posted work later takes the mutex again to update the unit, releases it and then
 * raises the event. Full-screen units go from loading to ready and are used up by a show; views
 * load when created, retry when unfilled and pay an impression when a loaded view becomes visible.
 * Initialize must have succeeded before loads can fill.
 */
#include "Platform/Ads/MediationSdk.h"

#include <atomic>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

#include "Engine/Log/Debug.h"
#include "Engine/Resources/Settings.h"
#include "Platform/Ads/AdScreen.h"
#include "Platform/Ads/AdSettings.h"

namespace Platform {

// Must be owned by a shared pointer, since Deliver and ShowFullScreen obtain pointers to it from
// itself.
struct MediationSdk::Core : std::enable_shared_from_this<MediationSdk::Core> {
    // One record serves both families of advertisement: Ready belongs to full-screen units, while
    // the fields from View down belong to banners and medium rectangles. Info describes the last
    // filled load.
    struct Unit {
        AdKind Kind = AdKind::Interstitial;
        Engine::DeliveryChannel Channel;
        bool Loading = false;
        bool Ready = false;
        MediationAdInfo Info;
        bool View = false;
        bool Visible = false;
        bool ViewLoaded = false;
        ViewPosition Position = ViewPosition::Bottom;
        Engine::Color Background = Engine::Color::White();
        std::uint64_t ViewId = 0;
    };

    explicit Core(std::shared_ptr<Engine::DeliverySchedule> schedule)
        : Schedule(std::move(schedule)), Simulation("Platform.Mediation.") {
        // The floor of 0.1 seconds keeps a view that never fills from retrying without a pause.
        BannerRetry = std::max(
            0.1, Engine::Settings::GetDouble("Platform.Mediation.BannerRetrySeconds", 15.0));
        std::stringstream names(
            Engine::Settings::GetString("Platform.Mediation.NetworkNames", "Stand-in Exchange"));
        // Splits at commas and skips empty pieces, so "A,,B" gives A and B. Spaces are kept as
        // part of a name.
        for (std::string name; std::getline(names, name, ',');)
            if (!name.empty())
                NetworkNames.push_back(name);
        // The list must not stay empty, because MakeInfo takes a remainder by its size.
        if (NetworkNames.empty())
            NetworkNames.push_back("Stand-in Exchange");
        if (Schedule)
            SdkChannel = Schedule->OpenChannel();
    }

    // Caller holds Mutex.
    bool Usable() {
        if (Schedule)
            return true;
        // Logged once per SDK; later requests without a schedule are dropped silently.
        if (!WarnedNoSchedule)
            Engine::Debug::LogError("Mediation SDK: no world to deliver events; requests ignored");
        WarnedNoSchedule = true;
        return false;
    }

    // Caller holds Mutex and has checked Usable, as a new unit opens its channel on the schedule.
    // The first caller settles the kind: using the same identifier later with another kind returns
    // the unit with its Kind unchanged.
    Unit& UnitFor(const std::string& id, AdKind kind) {
        Unit& u = Units[id];
        if (!u.Channel.Valid()) {
            u.Kind = kind;
            u.Channel = Schedule->OpenChannel();
        }
        return u;
    }

    MediationAdInfo MakeInfo(const std::string& id, AdKind kind) {
        MediationAdInfo info;
        info.AdUnitId = id;
        info.Kind = kind;
        info.Format = std::string(AdKindName(kind));
        // Networks take turns across all units together: with names A and B, three filled loads
        // are served by A, B and A. Caller holds Mutex, which guards the counter.
        info.NetworkName = NetworkNames[Served++ % NetworkNames.size()];
        info.Revenue = Simulation.Revenue(kind);
        return info;
    }

    MediationFullScreenEvents& FullScreen(AdKind kind) {
        // Kinds other than Rewarded fall to the interstitial events, so callers pass only the two
        // full-screen kinds.
        return kind == AdKind::Rewarded ? Events.Rewarded : Events.Interstitial;
    }
    MediationViewEvents& View(AdKind kind) {
        return kind == AdKind::MRec ? Events.MRec : Events.Banner;
    }

    // Runs work on the worker after the latency, unless the SDK has been destroyed by then.
    void Deliver(const Engine::DeliveryChannel& channel, double latency,
                 std::function<void(Core&)> work) {
        // The weak pointer lets the core go while work is still queued. Closed is needed as well,
        // because an open advertisement's handlers can keep the core alive after the SDK is
        // destroyed. Work starts without Mutex and must take it before touching units.
        channel.Post(latency, [weak = weak_from_this(), work = std::move(work)] {
            if (auto core = weak.lock(); core && !core->Closed)
                work(*core);
        });
    }

    // Caller holds Mutex, which guards Initialized.
    std::optional<AdError> RequestError() const {
        if (!Initialized)
            return AdError{-1, "the SDK is not initialised"};
        return std::nullopt;
    }

    void LoadFullScreen(AdKind kind, const std::string& id);
    void ShowFullScreen(AdKind kind, const std::string& id, const std::string& placement);
    void CreateView(AdKind kind, const std::string& id, ViewPosition position);
    void StartViewLoad(const std::string& id, Unit& u);
    void SetVisible(AdKind kind, const std::string& id, bool visible);

    std::shared_ptr<Engine::DeliverySchedule> Schedule;
    AdSimulation Simulation;
    MediationEvents Events;
    double BannerRetry = 15.0;
    std::vector<std::string> NetworkNames;
    std::atomic<bool> Closed{false};

    mutable std::mutex Mutex;
    std::string SdkKey;
    bool Initialized = false;
    bool WarnedNoSchedule = false;
    std::size_t Served = 0;
    Engine::DeliveryChannel SdkChannel;
    std::map<std::string, Unit> Units;
};

namespace {

AdError LoadError(LoadOutcome::Result result) {
    return result == LoadOutcome::Result::NoFill ? AdError{204, "no fill"}
                                                 : AdError{-1009, "network error"};
}

BannerState ViewState(AdKind kind, ViewPosition position) {
    BannerState state;
    state.Source = "mediation";
    state.Kind = kind;
    state.Position = position;
    state.Width = kind == AdKind::MRec ? 300 : 0;
    state.Height = kind == AdKind::MRec ? 250 : 50;
    return state;
}

}  // namespace

void MediationSdk::Core::LoadFullScreen(AdKind kind, const std::string& id) {
    std::lock_guard lock(Mutex);
    if (!Usable())
        return;
    Unit& u = UnitFor(id, kind);
    // A repeated request raises no event of its own; the caller hears only from the load already
    // under way or done.
    if (u.Loading || u.Ready)
        return;  // one advertisement per unit
    std::optional<AdError> error = RequestError();
    if (!error && !IsMediationUnitId(id))
        error = AdError{-2, "malformed ad unit identifier"};
    if (error) {
        // Loading is not set on this path, so the unit can be asked again at once, for instance
        // after initialisation.
        Deliver(u.Channel, Simulation.Timing().EventLatency,
                [kind, id, e = *error](Core& c) { c.FullScreen(kind).LoadFailed.Invoke(id, e); });
        return;
    }
    // The outcome is settled at the request, not at delivery, so scripted outcomes go to units in
    // the order they asked, whatever their latencies.
    const LoadOutcome outcome = Simulation.NextLoad(kind);
    // Set while Mutex is held; the delivery needs the same lock, so it cannot clear the flag
    // before it is set.
    u.Loading = true;
    Deliver(u.Channel, outcome.Latency, [kind, id, outcome](Core& c) {
        const bool filled = outcome.Answer == LoadOutcome::Result::Filled;
        MediationAdInfo info;
        {
            std::lock_guard lock(c.Mutex);
            Unit& unit = c.Units[id];
            unit.Loading = false;
            unit.Ready = filled;
            if (filled)
                unit.Info = c.MakeInfo(id, kind);
            info = unit.Info;
        }
        // Raised after the lock is released, so a handler may call the SDK again, such as to
        // reload after a failure, without blocking on Mutex.
        if (filled)
            c.FullScreen(kind).Loaded.Invoke(id, info);
        else
            c.FullScreen(kind).LoadFailed.Invoke(id, LoadError(outcome.Answer));
    });
}

void MediationSdk::Core::ShowFullScreen(AdKind kind, const std::string& id,
                                        const std::string& placement) {
    std::lock_guard lock(Mutex);
    if (!Usable())
        return;
    Unit& u = UnitFor(id, kind);
    MediationAdInfo info = u.Info;
    // Starts from a blank record so that the failure event does not carry the network and revenue
    // of an advertisement shown earlier.
    if (!u.Ready) {
        info = MediationAdInfo{};
        info.AdUnitId = id;
        info.Kind = kind;
        info.Format = std::string(AdKindName(kind));
    }
    info.Placement = placement;
    const AdTiming& timing = Simulation.Timing();
    const double latency = timing.EventLatency;
    // The outer lambda borrows locals and is only called before this method returns; the queued
    // inner one holds copies.
    auto fail = [&](AdError error) {
        Deliver(u.Channel, latency, [kind, id, error, info](Core& c) {
            c.FullScreen(kind).DisplayFailed.Invoke(id, error, info);
        });
    };
    if (!u.Ready)
        return fail({-24, "no advertisement is loaded"});
    if (!Simulation.NextShowDisplays(kind)) {
        // A failed display uses up the advertisement, so the unit must be loaded again before the
        // next show.
        u.Ready = false;
        return fail({-23, "the advertisement failed to display"});
    }
    AdScreen::Opening opening;
    opening.Kind = kind == AdKind::Rewarded ? ScreenAdKind::Rewarded : ScreenAdKind::Interstitial;
    opening.Source = "mediation";
    opening.Placement = placement;
    // The run lasts at least as long as the delay of the displayed event: a duration of 0 with a
    // latency of 0.05 gives 0.05, so the end is not set before Displayed is due.
    opening.Duration = std::max(timing.Duration[static_cast<std::size_t>(kind)], latency);
    opening.SkipAfter = kind == AdKind::Rewarded ? timing.RewardedSkipAfter : timing.SkipAfter;
    opening.AutoClose = timing.AutoClose;
    // The handlers own the core while the advertisement is open, so the reward handler has to test
    // Closed itself; the closing handler leaves that to Deliver.
    auto self = shared_from_this();
    if (kind == AdKind::Rewarded)
        opening.OnFinished = [self, id, info] {
            if (!self->Closed)
                self->Events.Rewarded.RewardReceived.Invoke(id, {"reward", 1}, info);
        };
    // Copied because the closing handler runs long after this call, when the reference to the unit
    // must no longer be used without the lock.
    Engine::DeliveryChannel channel = u.Channel;
    opening.OnClosed = [self, channel, kind, id, info, latency](bool) {
        self->Deliver(channel, latency,
                      [kind, id, info](Core& c) { c.FullScreen(kind).Hidden.Invoke(id, info); });
    };
    // When the screen is taken, Ready stays true, so the same advertisement can be shown later
    // without a new load.
    if (!AdScreen::Open(*Schedule, std::move(opening)))
        return fail({-25, "another full-screen advertisement is showing"});
    u.Ready = false;  // used up
    Deliver(u.Channel, latency,
            [kind, id, info](Core& c) { c.FullScreen(kind).Displayed.Invoke(id, info); });
    // Displayed was posted first with a latency at least as long, so the order of the two events
    // rests on the channel keeping the order of posting.
    Deliver(u.Channel, 0.0,
            [kind, id, info](Core& c) { c.FullScreen(kind).RevenuePaid.Invoke(id, info); });
}

void MediationSdk::Core::CreateView(AdKind kind, const std::string& id, ViewPosition position) {
    std::lock_guard lock(Mutex);
    if (!Usable())
        return;
    Unit& u = UnitFor(id, kind);
    // Creating a view twice changes nothing: the first position and view identifier stay.
    if (u.View)
        return;
    u.View = true;
    u.Position = position;
    u.ViewId = AdScreen::NewViewId();
    StartViewLoad(id, u);
}

// Caller holds Mutex.
void MediationSdk::Core::StartViewLoad(const std::string& id, Unit& u) {
    // Taken from the unit because a retry arrives with the identifier alone.
    const AdKind kind = u.Kind;
    std::optional<AdError> error = RequestError();
    if (!error && !IsMediationUnitId(id))
        error = AdError{-2, "malformed ad unit identifier"};
    if (error) {
        Deliver(u.Channel, Simulation.Timing().EventLatency,
                [kind, id, e = *error](Core& c) { c.View(kind).LoadFailed.Invoke(id, e); });
        return;
    }
    const LoadOutcome outcome = Simulation.NextLoad(kind);
    u.Loading = true;
    Deliver(u.Channel, outcome.Latency, [kind, id, outcome](Core& c) {
        const bool filled = outcome.Answer == LoadOutcome::Result::Filled;
        bool impression = false;
        MediationAdInfo info;
        {
            std::lock_guard lock(c.Mutex);
            Unit& unit = c.Units[id];
            if (!unit.View)
                return;
            unit.Loading = false;
            unit.ViewLoaded = filled;
            if (filled) {
                unit.Info = c.MakeInfo(id, kind);
                // Only a view already asked to be visible earns its impression here; a hidden one
                // earns it in SetVisible when it is shown.
                impression = unit.Visible;
                // Shown while Mutex is held, so a hide call cannot slip in between the visibility
                // check and the banner appearing.
                if (impression)
                    AdScreen::ShowBanner(unit.ViewId, ViewState(kind, unit.Position));
            } else {
                // Views keep trying by themselves.
                c.Deliver(unit.Channel, c.BannerRetry, [id](Core& again) {
                    // The state is checked again because it may have changed during the wait, and
                    // the lock is one StartViewLoad requires. Each unfilled answer books another
                    // try: with a 15 second retry, a miss at second 1 leads to a new request at
                    // about second 16.
                    std::lock_guard relock(again.Mutex);
                    Unit& retry = again.Units[id];
                    if (retry.View && !retry.ViewLoaded && !retry.Loading)
                        again.StartViewLoad(id, retry);
                });
            }
            info = unit.Info;
        }
        if (!filled)
            return c.View(kind).LoadFailed.Invoke(id, LoadError(outcome.Answer));
        c.View(kind).Loaded.Invoke(id, info);
        // Follows Loaded directly, so handlers learn of the view before its revenue.
        if (impression)
            c.View(kind).RevenuePaid.Invoke(id, info);
    });
}

void MediationSdk::Core::SetVisible(AdKind kind, const std::string& id, bool visible) {
    std::lock_guard lock(Mutex);
    auto it = Units.find(id);
    // Looks the unit up without creating it, so an unknown identifier leaves no entry behind. A
    // banner call on a medium rectangle is ignored too.
    if (it == Units.end() || !it->second.View || it->second.Kind != kind)
        return;
    Unit& u = it->second;
    // Showing a visible view again must not pay a second impression; hiding it and showing it
    // again does pay one.
    if (u.Visible == visible)
        return;
    u.Visible = visible;
    if (!visible)
        return AdScreen::HideBanner(u.ViewId);
    // The wish to be visible is already stored, so the load's delivery will show the view and pay
    // the impression once it fills.
    if (!u.ViewLoaded)
        return;
    AdScreen::ShowBanner(u.ViewId, ViewState(kind, u.Position));
    Deliver(u.Channel, Simulation.Timing().EventLatency,
            [kind, id, info = u.Info](Core& c) { c.View(kind).RevenuePaid.Invoke(id, info); });
}

MediationSdk::MediationSdk(std::shared_ptr<Engine::DeliverySchedule> schedule)
    : _core(std::make_shared<Core>(std::move(schedule))) {}

MediationSdk::~MediationSdk() {
    // Set first, so deliveries that start from here on do nothing.
    _core->Closed = true;
    std::lock_guard lock(_core->Mutex);
    // Banners are held by AdScreen under their view identifiers rather than by the core, so each
    // created view is hidden explicitly.
    for (auto& [id, unit] : _core->Units)
        if (unit.View)
            AdScreen::HideBanner(unit.ViewId);
}

MediationEvents& MediationSdk::Events() {
    return _core->Events;
}
AdSimulation& MediationSdk::Simulation() {
    return _core->Simulation;
}

void MediationSdk::SetSdkKey(std::string key) {
    std::lock_guard lock(_core->Mutex);
    // Takes effect at the next Initialize, which is where the key is checked.
    _core->SdkKey = std::move(key);
}

void MediationSdk::Initialize() {
    std::lock_guard lock(_core->Mutex);
    if (!_core->Usable())
        return;
    // Judged at the call, so changing the key while the answer is pending does not alter it. A
    // malformed key still produces the initialised event, with Success false.
    const bool ok = IsMediationSdkKey(_core->SdkKey);
    if (!ok)
        Engine::Debug::LogError("Mediation SDK: the SDK key is malformed; initialisation fails");
    _core->Deliver(_core->SdkChannel, _core->Simulation.InitLatency(), [ok](Core& c) {
        {
            std::lock_guard relock(c.Mutex);
            // Stored before the event is raised, so a handler can start loading at once and not be
            // refused as uninitialised.
            c.Initialized = ok;
        }
        c.Events.Initialized.Invoke(MediationConfiguration{ok});
    });
}

bool MediationSdk::IsInitialized() const {
    std::lock_guard lock(_core->Mutex);
    return _core->Initialized;
}

void MediationSdk::LoadInterstitial(const std::string& id) {
    _core->LoadFullScreen(AdKind::Interstitial, id);
}

void MediationSdk::LoadRewarded(const std::string& id) {
    _core->LoadFullScreen(AdKind::Rewarded, id);
}

namespace {
bool ReadyOf(const MediationSdk::Core& core, const std::string& id, AdKind kind) {
    std::lock_guard lock(core.Mutex);
    auto it = core.Units.find(id);
    // The kind has to match as well: a ready rewarded unit is not reported as a ready
    // interstitial.
    return it != core.Units.end() && it->second.Kind == kind && it->second.Ready;
}
}  // namespace

bool MediationSdk::IsInterstitialReady(const std::string& id) const {
    return ReadyOf(*_core, id, AdKind::Interstitial);
}

bool MediationSdk::IsRewardedReady(const std::string& id) const {
    return ReadyOf(*_core, id, AdKind::Rewarded);
}

void MediationSdk::ShowInterstitial(const std::string& id, const std::string& placement,
                                    const std::string&) {
    _core->ShowFullScreen(AdKind::Interstitial, id, placement);
}

void MediationSdk::ShowRewarded(const std::string& id, const std::string& placement,
                                const std::string&) {
    _core->ShowFullScreen(AdKind::Rewarded, id, placement);
}

void MediationSdk::CreateBanner(const std::string& id, ViewPosition position) {
    _core->CreateView(AdKind::Banner, id, position);
}

void MediationSdk::SetBannerBackgroundColor(const std::string& id, Engine::Color color) {
    std::lock_guard lock(_core->Mutex);
    auto it = _core->Units.find(id);
    // Needs an existing view: a colour set before CreateBanner is dropped, not remembered.
    if (it != _core->Units.end() && it->second.View)
        it->second.Background = color;
}

Engine::Color MediationSdk::BannerBackgroundColor(const std::string& id) const {
    std::lock_guard lock(_core->Mutex);
    auto it = _core->Units.find(id);
    return it != _core->Units.end() ? it->second.Background : Engine::Color::White();
}

void MediationSdk::ShowBanner(const std::string& id) {
    _core->SetVisible(AdKind::Banner, id, true);
}
void MediationSdk::HideBanner(const std::string& id) {
    _core->SetVisible(AdKind::Banner, id, false);
}

void MediationSdk::CreateMRec(const std::string& id, ViewPosition position) {
    _core->CreateView(AdKind::MRec, id, position);
}

void MediationSdk::ShowMRec(const std::string& id) {
    _core->SetVisible(AdKind::MRec, id, true);
}
void MediationSdk::HideMRec(const std::string& id) {
    _core->SetVisible(AdKind::MRec, id, false);
}

bool MediationSdk::IsViewVisible(const std::string& id) const {
    std::lock_guard lock(_core->Mutex);
    auto it = _core->Units.find(id);
    // Reports what was asked for, not what is on screen: it is true after ShowBanner even while
    // the view has yet to fill.
    return it != _core->Units.end() && it->second.View && it->second.Visible;
}

}  // namespace Platform
