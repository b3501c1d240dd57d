#pragma once
// How an ad stand-in answers requests: fill rate, failures and latencies from the settings under
// its prefix ("Platform.Mediation." or "Platform.AdNetwork."), read once when the stand-in is
// made, and scripts of outcomes that tests put in front of them. Decisions come from a generator
// seeded from Engine::Random when the stand-in is made, so a run with a seed is repeatable.
//
// Settings (prefix + key; defaults in assets/settings.json):
//   Fill           chance that a load that did not fail has an advertisement (0..1)
//   Fill.<Kind>    the same for one kind only ("Fill.Rewarded"), when present
//   Failure        chance that a load fails with a network error
//   ShowFailure    chance that showing a loaded full-screen advertisement fails
//   LatencyMin, LatencyMax   seconds from a load request to its answer (uniform)
//   InitLatency    seconds from Initialize to its answer
//   Revenue.<Kind> revenue of one impression in US dollars
// and, shared by both: "Platform.Ads.EventLatency" (seconds from a show, close or impression to
// its event), "Platform.Ads.<Kind>Seconds" (how long a full-screen advertisement runs),
// "Platform.Ads.SkipAfterSeconds" / "Platform.Ads.RewardedSkipAfterSeconds" (when it may be
// closed) and "Platform.Ads.AutoClose" (it closes itself when it has run).
//
// Thread-safe.
#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Ads/AdKinds.h"

namespace Platform {

struct LoadOutcome {
    enum class Result { Filled, NoFill, Failed };
    Result Answer = Result::Filled;
    double Latency = 0.0;  // seconds

    static LoadOutcome Fill(double latency = 0.0) { return {Result::Filled, latency}; }
    static LoadOutcome NoFill(double latency = 0.0) { return {Result::NoFill, latency}; }
    static LoadOutcome Fail(double latency = 0.0) { return {Result::Failed, latency}; }
};

struct AdTiming {
    double EventLatency = 0.05;
    std::array<double, kAdKindCount> Duration{};  // full-screen kinds only
    double SkipAfter = 2.0;
    double RewardedSkipAfter = 5.0;
    bool AutoClose = true;
};

class AdSimulation {
public:
    explicit AdSimulation(std::string prefix);

    // The next load requests of this kind take these outcomes in order; then the settings apply.
    void ScriptLoads(AdKind kind, std::vector<LoadOutcome> outcomes);
    // The next show requests of this kind display (true) or fail to display (false) in order.
    void ScriptShows(AdKind kind, std::vector<bool> displays);

    LoadOutcome NextLoad(AdKind kind);
    bool NextShowDisplays(AdKind kind);
    double Revenue(AdKind kind) const { return _revenue[Index(kind)]; }
    double InitLatency() const { return _initLatency; }
    const AdTiming& Timing() const { return _timing; }
    const std::string& Prefix() const { return _prefix; }

private:
    static std::size_t Index(AdKind kind) { return static_cast<std::size_t>(kind); }
    double Uniform();  // [0, 1); caller holds the lock

    std::string _prefix;
    std::array<double, kAdKindCount> _fill{};
    std::array<double, kAdKindCount> _revenue{};
    double _failure = 0.0;
    double _showFailure = 0.0;
    double _latencyMin = 0.0;
    double _latencyMax = 0.0;
    double _initLatency = 0.0;
    AdTiming _timing;

    std::mutex _mutex;
    std::mt19937 _random;
    std::array<std::deque<LoadOutcome>, kAdKindCount> _loadScripts;
    std::array<std::deque<bool>, kAdKindCount> _showScripts;
};

}  // namespace Platform
