/*
 * Fetches key-value settings over HTTP on worker threads and serves them by key on the main
 * thread. FetchAsync either answers from the throttle or cache state or lets StartRequest launch a
 * worker; the worker posts its HttpResult to the main-thread queue, where State::Apply stores the
 * parsed values in Fetched. ActivateAsync then copies them to Active, where GetValue looks first.
 * State has no lock because only main-thread code touches its members; a worker carries just a
 * weak pointer to it and shares the cancel flag.
 */
#include "Platform/RemoteConfig/RemoteConfigService.h"

#include <algorithm>

#include "Engine/Log/Debug.h"
#include "Engine/Loop/World.h"
#include "Engine/Resources/Settings.h"
#include "Platform/RemoteConfig/HttpFetch.h"
#include "Platform/RemoteConfig/RemoteConfigDocument.h"

namespace Platform {

namespace {

constexpr std::string_view kUrlSetting = "Platform.RemoteConfig.Url";
constexpr std::string_view kDependenciesSetting = "Platform.RemoteConfig.Dependencies";
constexpr long long kDefaultThrottleSeconds = 60;
constexpr long long kMaxThrottleSeconds = 24 * 60 * 60;

// Runs work on the main thread at the end of the present frame (dropped without a world).
void PostToMain(std::function<void()> work) {
    if (!Engine::World::Exists()) {
        Engine::Debug::LogWarning("Remote config: no world runs; a continuation was dropped");
        return;
    }
    Engine::World::Current().MainThread().Post(std::move(work));
}

Engine::WallTime WallNow() {
    return Engine::World::Exists() ? Engine::World::Current().GetClock().WallNow()
                                   : std::chrono::system_clock::now();
}

// Seconds of real time, which never jump as the wall clock may: the throttle and the cache age
// are measured on it.
double RealNow() {
    return Engine::World::Exists()
               ? Engine::World::Current().GetClock().Now()
               : std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                     .count();
}

}  // namespace

struct RemoteConfigService::State {
    std::map<std::string, DefaultValue, std::less<>> Defaults;
    std::map<std::string, std::string, std::less<>> Fetched;
    std::map<std::string, std::string, std::less<>> Active;
    bool HasFetched = false;   // fetched values wait for activation
    bool EverFetched = false;  // a fetch has succeeded in this run
    ConfigSettings Settings;
    ConfigInfo Info;
    // Requests whose answer has not been handled yet. It is a count because a second fetch may
    // start while one runs.
    int InFlight = 0;
    double ThrottledUntilReal = 0.0;  // RealNow() when the throttle ends
    double FetchedAtReal = 0.0;       // RealNow() of the last successful fetch

    // Leaves Fetched, Active and HasFetched alone, so values from an earlier success stay usable
    // after a failed fetch.
    void Fail(FetchFailureReason reason) {
        Info.LastFetchStatus = FetchStatus::Failure;
        Info.LastFetchFailureReason = reason;
    }

    // The worker's answer, on the main thread.
    TaskState Apply(const HttpResult& result) {
        // The order of these checks matters: HttpGet also fills Error for a cancelled or oversized
        // response, and a 429 counts as throttling even when its body did not arrive whole.
        if (result.Cancelled)
            return TaskState::Cancelled;
        if (result.Status == 429) {
            // The wait is bounded to a day, so a Retry-After of 200000 becomes 86400; 0 lets the
            // next fetch go out at once.
            const long long seconds =
                std::clamp(result.RetryAfterSeconds.value_or(kDefaultThrottleSeconds), 0LL,
                           kMaxThrottleSeconds);
            Info.ThrottledEndTime = WallNow() + std::chrono::seconds(seconds);
            ThrottledUntilReal = RealNow() + static_cast<double>(seconds);
            Fail(FetchFailureReason::Throttled);
            return TaskState::Faulted;
        }
        if (result.TooLarge) {
            Engine::Debug::LogWarning("Remote config: the response is larger than 1 MiB; ignored");
            Fail(FetchFailureReason::Error);
            return TaskState::Faulted;
        }
        if (!result.Error.empty() || result.Status != 200) {
            Engine::Debug::LogWarning(
                "Remote config: the fetch failed: " +
                (result.Error.empty() ? "HTTP " + std::to_string(result.Status) : result.Error));
            Fail(FetchFailureReason::Error);
            return TaskState::Faulted;
        }
        auto values = ParseRemoteConfigDocument(result.Body, Defaults);
        if (!values) {
            Fail(FetchFailureReason::Error);
            return TaskState::Faulted;
        }
        // Replaces the whole set, so a key the server no longer sends falls back to its default
        // after the next activation.
        Fetched.clear();
        for (auto& [key, text] : *values)
            Fetched.emplace(key, std::move(text));
        HasFetched = EverFetched = true;
        Info.FetchTime = WallNow();
        FetchedAtReal = RealNow();
        Info.LastFetchStatus = FetchStatus::Success;
        return TaskState::Completed;
    }
};

RemoteConfigService::RemoteConfigService()
    : _state(std::make_shared<State>()), _cancel(std::make_shared<std::atomic<bool>>(false)) {}

RemoteConfigService::~RemoteConfigService() {
    // The flag is set before joining so that a running transfer stops at its next progress call
    // instead of lasting until its time-out. Destroying a std::thread that is still joinable would
    // end the program.
    _cancel->store(true);
    for (Worker& worker : _workers)
        if (worker.Thread.joinable())
            worker.Thread.join();
}

namespace {
std::unique_ptr<RemoteConfigService>& DefaultSlot() {
    static std::unique_ptr<RemoteConfigService> service;
    return service;
}
}  // namespace

RemoteConfigService& RemoteConfigService::DefaultInstance() {
    auto& slot = DefaultSlot();
    if (!slot)
        slot = std::make_unique<RemoteConfigService>();
    return *slot;
}

void RemoteConfigService::ResetDefaultInstance() {
    // Runs the destructor, which waits for the workers; references obtained from DefaultInstance
    // dangle afterwards.
    DefaultSlot().reset();
}

void RemoteConfigService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    const std::string name = Engine::Settings::GetString(kDependenciesSetting, "Available");
    auto status = ParseDependencyStatus(name);
    if (!status) {
        Engine::Debug::LogWarning("Setting " + std::string(kDependenciesSetting) +
                                  ": unknown status '" + name + "'; Available is used");
        status = DependencyStatus::Available;
    }
    PostToMain([done = std::move(done), s = *status] {
        if (done)
            done(s);
    });
}

void RemoteConfigService::SetDefaultsAsync(
    std::vector<std::pair<std::string, DefaultValue>> defaults, std::function<void()> done) {
    // Takes effect at once, before done runs. The new list replaces the old one, and for a key
    // given twice the last value wins.
    _state->Defaults.clear();
    for (auto& [key, value] : defaults)
        _state->Defaults.insert_or_assign(std::move(key), std::move(value));
    PostToMain([done = std::move(done)] {
        if (done)
            done();
    });
}

void RemoteConfigService::SetConfigSettingsAsync(ConfigSettings settings,
                                                 std::function<void()> done) {
    settings.FetchTimeoutInMilliseconds =
        std::max<std::uint64_t>(1, settings.FetchTimeoutInMilliseconds);
    _state->Settings = settings;
    PostToMain([done = std::move(done)] {
        if (done)
            done();
    });
}

void RemoteConfigService::FetchAsync(std::function<void(TaskState)> done) {
    FetchAsync(std::chrono::milliseconds(_state->Settings.MinimumFetchInternalInMilliseconds),
               std::move(done));
}

void RemoteConfigService::FetchAsync(std::chrono::milliseconds cacheExpiration,
                                     std::function<void(TaskState)> done) {
    State& s = *_state;
    // Copies done, because the original is still needed for StartRequest when no early answer
    // applies.
    const auto finish = [done](TaskState state) {
        PostToMain([done, state] {
            if (done)
                done(state);
        });
    };
    // The wall clock's end time is what the status reports; whether it has passed is decided on
    // real time, so that a clock set back or forwards neither stretches nor ends the throttle.
    const double now = RealNow();
    // Checked before the cache, so a throttled fetch fails even when the held values are fresh
    // enough.
    if (now < s.ThrottledUntilReal) {
        s.Fail(FetchFailureReason::Throttled);
        finish(TaskState::Faulted);
        return;
    }
    const double cacheSeconds = std::chrono::duration<double>(cacheExpiration).count();
    // With an expiration of 60 s, a fetch 59 s after a success completes from the held values and
    // one at 60 s goes out; 0 bypasses the cache. EverFetched is needed because the initial
    // FetchedAtReal of 0 would otherwise pass for a success at time 0.
    if (s.EverFetched && cacheSeconds > 0 && now - s.FetchedAtReal < cacheSeconds) {
        s.Info.LastFetchStatus = FetchStatus::Success;
        finish(TaskState::Completed);
        return;
    }
    const std::string url = Engine::Settings::GetString(kUrlSetting, "");
    if (url.empty()) {
        // The usual case of an installation without a server: the stored or built-in values
        // serve, so this is no warning.
        Engine::Debug::Log(
            "Remote config: no server is set (setting Platform.RemoteConfig.Url or "
            "--remote-config URL); the fetch fails");
        s.Fail(FetchFailureReason::Error);
        finish(TaskState::Faulted);
        return;
    }
    StartRequest(url, std::move(done));
}

void RemoteConfigService::StartRequest(const std::string& url,
                                       std::function<void(TaskState)> done) {
    PruneWorkers();
    _state->Info.LastFetchStatus = FetchStatus::Pending;
    ++_state->InFlight;
    // Queue and pace are looked up here, on the main thread; the worker uses these handles and
    // does not ask for the current world itself.
    auto queue = Engine::World::Exists() ? Engine::World::Current().SharedMainThread() : nullptr;
    Engine::RealTimeHold hold(Engine::World::Exists() ? Engine::World::Current().SharedPace()
                                                      : nullptr);
    const auto timeout = std::chrono::milliseconds(_state->Settings.FetchTimeoutInMilliseconds);
    Worker worker;
    worker.Done = std::make_shared<std::atomic<bool>>(false);
    worker.Thread = std::thread([url, timeout, queue, cancel = _cancel, finished = worker.Done,
                                 weak = std::weak_ptr<State>(_state), done = std::move(done),
                                 hold = std::move(hold)]() mutable {
        HttpResult result = HttpGet(url, timeout, kMaxRemoteConfigBytes, *cancel);
        // A cancelled worker posts nothing. An answer already queued when the service goes away is
        // caught by the weak pointer instead.
        if (queue && !cancel->load())
            queue->Post([weak, done = std::move(done), result = std::move(result)] {
                // Holding the shared_ptr keeps State alive to the end of this function, even if
                // done destroys the service.
                const auto state = weak.lock();
                if (!state)
                    return;  // the service is gone
                // Lowered before done runs, so a continuation no longer counts this request as in
                // flight.
                --state->InFlight;
                const TaskState outcome = state->Apply(result);
                if (done && outcome != TaskState::Cancelled)
                    done(outcome);
            });
        // The answer is queued before the hold ends. The flag is set last, since it tells
        // PruneWorkers that joining will hardly wait.
        hold.Release();
        finished->store(true);
    });
    _workers.push_back(std::move(worker));
}

// Called before each new request so that finished threads do not pile up. Workers still running
// stay in the list for a later call or the destructor.
void RemoteConfigService::PruneWorkers() {
    std::erase_if(_workers, [](Worker& w) {
        if (!w.Done->load())
            return false;
        w.Thread.join();
        return true;
    });
}

void RemoteConfigService::ActivateAsync(std::function<void(bool)> done) {
    State& s = *_state;
    // Read before the flag is cleared, as done reports it. A second activation without a new
    // successful fetch reports false and leaves Active as it is.
    const bool activated = s.HasFetched;
    if (activated) {
        s.Active = s.Fetched;
        s.HasFetched = false;
    }
    PostToMain([done = std::move(done), activated] {
        if (done)
            done(activated);
    });
}

const ConfigInfo& RemoteConfigService::Info() const {
    return _state->Info;
}

const ConfigSettings& RemoteConfigService::Settings() const {
    return _state->Settings;
}

// Fetched values that are not activated yet are not visible here. The source tells an unknown key
// (StaticValue) from one whose value is an empty string.
ConfigValue RemoteConfigService::GetValue(std::string_view key) const {
    const State& s = *_state;
    if (const auto it = s.Active.find(key); it != s.Active.end())
        return {std::string(key), it->second, ValueSource::RemoteValue};
    if (const auto it = s.Defaults.find(key); it != s.Defaults.end())
        return {std::string(key), DefaultText(it->second), ValueSource::DefaultValue};
    return {std::string(key), "", ValueSource::StaticValue};
}

// Turns false when the posted answer is handled on the main thread, not when the worker ends.
bool RemoteConfigService::FetchInFlight() const {
    return _state->InFlight > 0;
}

}  // namespace Platform
