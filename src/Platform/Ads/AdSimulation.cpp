/*
 * Decides how simulated ad requests turn out. The constructor reads the settings once and forces
 * each number into a valid range. After that, loads and shows first use up the outcomes scripted
 * for their kind, and with no script left they draw from the seeded generator. The scripts and the
 * generator change with use and share one mutex, while the numbers from the settings stay fixed
 * after construction and are read without it.
 */
#include "Platform/Ads/AdSimulation.h"

#include <algorithm>

#include "Engine/Random/Random.h"
#include "Engine/Resources/Settings.h"

namespace Platform {

std::string_view AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            return "Banner";
        case AdKind::MRec:
            return "MRec";
        case AdKind::Interstitial:
            return "Interstitial";
        case AdKind::Rewarded:
            return "Rewarded";
        case AdKind::AppOpen:
            return "AppOpen";
    }
    return "Banner";
}

namespace {

constexpr std::array<AdKind, kAdKindCount> kKinds = {
    AdKind::Banner, AdKind::MRec, AdKind::Interstitial, AdKind::Rewarded, AdKind::AppOpen};

// The clamp covers the fallback as well as the stored value: a fill of 1.4 becomes 1.0 and a
// latency of -2 becomes 0.
double Setting(const std::string& key, double fallback, double low, double high) {
    return std::clamp(Engine::Settings::GetDouble(key, fallback), low, high);
}

}  // namespace

AdSimulation::AdSimulation(std::string prefix) : _prefix(std::move(prefix)) {
    constexpr double kLong = 24.0 * 3600.0;
    const double fill = Setting(_prefix + "Fill", 0.9, 0.0, 1.0);
    for (AdKind kind : kKinds) {
        const std::string name(AdKindName(kind));
        // The general fill is the fallback here, so it must be read before the loop. With Fill 0.7
        // and Fill.Rewarded 0.2, rewarded loads use 0.2 and kinds without their own key use 0.7.
        _fill[Index(kind)] = Setting(_prefix + "Fill." + name, fill, 0.0, 1.0);
        _revenue[Index(kind)] = Setting(_prefix + "Revenue." + name, 0.001, 0.0, 1000.0);
    }
    _failure = Setting(_prefix + "Failure", 0.0, 0.0, 1.0);
    _showFailure = Setting(_prefix + "ShowFailure", 0.0, 0.0, 1.0);
    _latencyMin = Setting(_prefix + "LatencyMin", 0.5, 0.0, kLong);
    // Keeps the range from turning inside out: with a minimum of 2.0 and a maximum of 1.5, each
    // unscripted load takes exactly 2.0 seconds.
    _latencyMax = std::max(_latencyMin, Setting(_prefix + "LatencyMax", 1.5, 0.0, kLong));
    _initLatency = Setting(_prefix + "InitLatency", 0.5, 0.0, kLong);

    _timing.EventLatency = Setting("Platform.Ads.EventLatency", 0.05, 0.0, kLong);
    _timing.Duration[Index(AdKind::Interstitial)] =
        Setting("Platform.Ads.InterstitialSeconds", 5.0, 0.0, kLong);
    _timing.Duration[Index(AdKind::Rewarded)] =
        Setting("Platform.Ads.RewardedSeconds", 15.0, 0.0, kLong);
    _timing.Duration[Index(AdKind::AppOpen)] =
        Setting("Platform.Ads.AppOpenSeconds", 4.0, 0.0, kLong);
    _timing.SkipAfter = Setting("Platform.Ads.SkipAfterSeconds", 2.0, 0.0, kLong);
    _timing.RewardedSkipAfter = Setting("Platform.Ads.RewardedSkipAfterSeconds", 5.0, 0.0, kLong);
    _timing.AutoClose = Engine::Settings::GetBool("Platform.Ads.AutoClose", true);

    // Drawn on the main thread when the stand-in is made: the game's seed decides the run.
    _random.seed(static_cast<std::uint32_t>(Engine::Random::Range(0, 0x7fffffff)));
}

void AdSimulation::ScriptLoads(AdKind kind, std::vector<LoadOutcome> outcomes) {
    std::lock_guard lock(_mutex);
    auto& script = _loadScripts[Index(kind)];
    script.insert(script.end(), outcomes.begin(), outcomes.end());
}

void AdSimulation::ScriptShows(AdKind kind, std::vector<bool> displays) {
    std::lock_guard lock(_mutex);
    auto& script = _showScripts[Index(kind)];
    script.insert(script.end(), displays.begin(), displays.end());
}

// Drawing advances the shared generator, which is why the caller must hold the lock.
double AdSimulation::Uniform() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(_random);
}

LoadOutcome AdSimulation::NextLoad(AdKind kind) {
    std::lock_guard lock(_mutex);
    auto& script = _loadScripts[Index(kind)];
    // A scripted outcome makes no random draw, so adding one shifts the draws that later requests
    // get from the same seed.
    if (!script.empty()) {
        const LoadOutcome next = script.front();
        script.pop_front();
        return next;
    }
    LoadOutcome outcome;
    outcome.Latency = _latencyMin + (_latencyMax - _latencyMin) * Uniform();
    // Failure is drawn first and fill only for loads that did not fail. With Failure 0.1 and Fill
    // 0.9, 10% fail, 9% have no fill and 81% are filled.
    if (Uniform() < _failure)
        outcome.Answer = LoadOutcome::Result::Failed;
    else if (Uniform() >= _fill[Index(kind)])
        outcome.Answer = LoadOutcome::Result::NoFill;
    return outcome;
}

bool AdSimulation::NextShowDisplays(AdKind kind) {
    std::lock_guard lock(_mutex);
    auto& script = _showScripts[Index(kind)];
    if (!script.empty()) {
        const bool next = script.front();
        script.pop_front();
        return next;
    }
    // Draws lie in [0, 1), so a ShowFailure of 0 displays each time and 1 fails each time.
    return Uniform() >= _showFailure;
}

}  // namespace Platform
