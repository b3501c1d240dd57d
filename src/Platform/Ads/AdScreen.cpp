/*
 * Holds the process-wide state of the simulated screen: one slot for a full-screen advertisement
 * and a map of visible banners, both under one mutex. Open fills the slot and posts Finish for the
 * end of the duration. Finish, CloseFullScreen or Reset empties it again. Finish and
 * CloseFullScreen take what they need under the lock and run the callbacks after releasing it, so
 * a callback can use AdScreen without deadlock.
 */
#include "Platform/Ads/AdScreen.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace Platform {

namespace {

struct Shown {
    std::uint64_t Id = 0;
    AdScreen::Opening Opening;
    double Start = 0.0;
    bool Finished = false;
    std::weak_ptr<Engine::DeliverySchedule> Schedule;
};

struct ScreenState {
    std::mutex mutex;
    std::optional<Shown> fullScreen;
    std::uint64_t lastId = 0;
    std::map<std::uint64_t, BannerState> banners;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

// Once the schedule is gone, time stands at the start: no time counts as elapsed, and TimeLeft is
// the full duration.
double NowOf(const Shown& shown) {
    auto schedule = shown.Schedule.lock();
    return schedule ? schedule->Now() : shown.Start;
}

bool ClosableAt(const Shown& shown, double now) {
    // The small tolerance absorbs rounding: with a skip delay of 5, an elapsed time computed as
    // 4.9999999999 still counts as closable.
    return shown.Finished || now - shown.Start >= shown.Opening.SkipAfter - 1e-9;
}

// Takes the shown advertisement off the screen and sends its closed event.
void CloseTaken(Shown shown) {
    if (shown.Opening.OnClosed)
        shown.Opening.OnClosed(shown.Finished);
}

void Finish(std::uint64_t id) {
    ScreenState& s = State();
    std::function<void()> onFinished;
    std::optional<Shown> closing;
    {
        std::lock_guard lock(s.mutex);
        // The id matters because the slot may have been refilled: if 7 was closed early and 8
        // opened, the countdown of 7 must not finish 8.
        if (!s.fullScreen || s.fullScreen->Id != id)
            return;  // closed before it had run
        s.fullScreen->Finished = true;
        onFinished = s.fullScreen->Opening.OnFinished;
        if (s.fullScreen->Opening.AutoClose) {
            closing = std::move(s.fullScreen);
            // A moved-from optional still counts as holding a value, so without the reset the slot
            // would look occupied and Open would keep refusing.
            s.fullScreen.reset();
        }
    }
    // Called before OnClosed, so a reward is granted ahead of the closing.
    if (onFinished)
        onFinished();
    if (closing)
        CloseTaken(std::move(*closing));
}

}  // namespace

std::optional<FullScreenAdState> AdScreen::FullScreen() {
    ScreenState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.fullScreen)
        return std::nullopt;
    const Shown& shown = *s.fullScreen;
    const double now = NowOf(shown);
    FullScreenAdState state;
    state.Kind = shown.Opening.Kind;
    state.Source = shown.Opening.Source;
    state.Placement = shown.Opening.Placement;
    state.Duration = shown.Opening.Duration;
    state.TimeLeft = std::max(0.0, shown.Start + shown.Opening.Duration - now);
    state.Closable = ClosableAt(shown, now);
    state.Finished = shown.Finished;
    return state;
}

bool AdScreen::CloseFullScreen() {
    ScreenState& s = State();
    std::optional<Shown> closing;
    {
        std::lock_guard lock(s.mutex);
        if (!s.fullScreen || !ClosableAt(*s.fullScreen, NowOf(*s.fullScreen)))
            return false;
        closing = std::move(s.fullScreen);
        s.fullScreen.reset();
    }
    CloseTaken(std::move(*closing));
    return true;
}

bool AdScreen::Open(Engine::DeliverySchedule& schedule, Opening opening) {
    ScreenState& s = State();
    std::uint64_t id = 0;
    // Copied first, because opening is moved into the slot before the countdown is posted.
    const double duration = opening.Duration;
    {
        std::lock_guard lock(s.mutex);
        if (s.fullScreen)
            return false;
        id = ++s.lastId;
        s.fullScreen =
            Shown{id, std::move(opening), schedule.Now(), false, schedule.weak_from_this()};
    }
    // Its own channel: an early close must not wait for the end of the countdown.
    schedule.OpenChannel().Post(duration, [id] { Finish(id); });
    return true;
}

std::uint64_t AdScreen::NewViewId() {
    std::lock_guard lock(State().mutex);
    // Views and full-screen advertisements draw from the same counter, so their ids do not
    // collide.
    return ++State().lastId;
}

void AdScreen::ShowBanner(std::uint64_t viewId, BannerState state) {
    std::lock_guard lock(State().mutex);
    State().banners[viewId] = std::move(state);
}

void AdScreen::HideBanner(std::uint64_t viewId) {
    std::lock_guard lock(State().mutex);
    State().banners.erase(viewId);
}

std::vector<BannerState> AdScreen::Banners() {
    std::lock_guard lock(State().mutex);
    std::vector<BannerState> banners;
    for (const auto& [id, banner] : State().banners)
        banners.push_back(banner);
    return banners;
}

// No callback is called for the dropped advertisement. lastId is kept, so a countdown still queued
// from before the reset cannot match an advertisement opened afterwards.
void AdScreen::Reset() {
    ScreenState& s = State();
    std::optional<Shown> dropped;  // its callbacks are released outside the lock
    std::lock_guard lock(s.mutex);
    dropped = std::move(s.fullScreen);
    s.fullScreen.reset();
    s.banners.clear();
}
}  // namespace Platform
