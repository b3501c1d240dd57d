/*
 * Gives each test the same starting state and the means to drive time by hand. Most of the state
 * lives in statics that outlast a test, so AdsWorldTest calls ResetAdsState both before and after
 * it. MoveWallClock changes the date without running a frame, while RunUntil and ChangeTimes step
 * frames and measure in simulated seconds. ScriptedNetwork answers from flags and logs its calls
 * as strings, which tests count by exact text.
 */
#pragma once
// Shared pieces of the advertisement tests: a world on a simulated clock with the SDK stand-ins'
// settings, every static facade back to its start, a reachable network and plenty of memory,
// recorders of every analytics SDK, and a scripted network for the ads manager's own rules.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Ads/AdsManager.h"
#include "Ads/IAdNetwork.h"
#include "Ads/RevenueEventsManager.h"
#include "Analytics/AnalyticsSdks.h"
#include "Analytics/CorvokitInit.h"
#include "Engine/Device/Device.h"
#include "Engine/Prefs/Preferences.h"
#include "Engine/Time/Time.h"
#include "Game/Configurations/RemoteConfig.h"
#include "Kit/Database/DatabaseManager.h"
#include "Kit/Events/EventManager.h"
#include "Platform/Analytics/CustomAnalytics.h"
#include "Platform/Analytics/ProductAnalytics.h"
#include "Platform/Analytics/ServiceAnalytics.h"
#include "Platform/Attribution/Attribution.h"
#include "Platform/PlatformFixture.h"

namespace AdsTest {

inline void ResetAdsState() {
    ZarnKit::Events::EventManager::Reset();
    ZarnKit::Configurations::RemoteConfig::Reset();
    Engine::Preferences::Reset();
    ZarnKit::Database::DatabaseManager::Reset();
    Engine::Device::Reset();
    // The pointer is static and would otherwise still name a manager from an earlier test.
    Gulpa::AdsManager::m_Instance = nullptr;
    Gulpa::RevenueEventsManager::Reset();
    Gulpa::Analytics::AnalyticsSdks::Reset();
    Gulpa::CorvokitInit::Reset();
}

// The analytics SDK stand-ins, recording and registered while they live.
struct AnalyticsRecorders {
    // Recording is switched on before the SDKs are registered, so no event sent through the facade
    // is missed. The facade receives the addresses of this object's own members, so the object
    // must stay where it was built and not be copied.
    AnalyticsRecorders() {
        for (Platform::EventLog* log :
             {&product.Log(), &custom.Log(), &service.Log(), &attribution.Log()})
            log->SetRecording(true);
        Gulpa::Analytics::AnalyticsSdks::SetProduct(&product);
        Gulpa::Analytics::AnalyticsSdks::SetCustom(&custom);
        Gulpa::Analytics::AnalyticsSdks::SetService(&service);
        Gulpa::Analytics::AnalyticsSdks::SetAttribution(&attribution);
    }
    // The body of a destructor runs before the members are destroyed, so the facade lets go of the
    // SDKs while they still exist.
    ~AnalyticsRecorders() { Gulpa::Analytics::AnalyticsSdks::Reset(); }

    // Identifiers of the design events sent so far.
    std::vector<std::string> Design() {
        std::vector<std::string> names;
        for (const auto& e : product.Log().Recorded())
            if (e.Call == "design")
                names.push_back(e.Name);
        return names;
    }
    int DesignCount(const std::string& name) {
        int n = 0;
        for (const auto& d : Design())
            n += d == name;
        return n;
    }

    Platform::ProductAnalytics product;
    Platform::CustomAnalytics custom;
    Platform::ServiceAnalytics service;
    Platform::Attribution attribution;
};

class AdsWorldTest : public PlatformTest::StandInTest {
protected:
    // The reset comes first because it also resets Engine::Device, which would drop the overrides
    // set after it.
    AdsWorldTest() {
        ResetAdsState();
        Engine::Device::OverrideReachability(Engine::NetworkReachability::ViaLocalAreaNetwork);
        SetFreeMemoryMb(2048);
    }
    ~AdsWorldTest() override {
        Engine::Time::SetTimeScale(1.f);
        ResetAdsState();
    }

    static void SetFreeMemoryMb(long long mb) {
        Engine::Device::OverrideAvailableMemoryKb(std::optional<long long>(mb * 1024));
    }
    static void SetInternet(bool on) {
        Engine::Device::OverrideReachability(on ? Engine::NetworkReachability::ViaLocalAreaNetwork
                                                : Engine::NetworkReachability::NotReachable);
    }
    // Moves the local wall clock without letting real time pass.
    void MoveWallClock(std::chrono::seconds by) {
        _wallShift += by;
        Clock().SetWallStart(Engine::SimulatedClock::DefaultWallStart() + _wallShift);
    }
    // Steps frames until the condition holds (false after the time limit).
    bool RunUntil(const std::function<bool()>& condition, double limit = 30.0) {
        const double end = Clock().Now() + limit;
        while (!condition()) {
            if (Clock().Now() >= end)
                return false;
            world.Step();
        }
        return true;
    }
    // Steps frames for the given seconds and returns the times at which value() changed.
    std::vector<double> ChangeTimes(const std::function<int()>& value, double seconds) {
        std::vector<double> times;
        int last = value();
        const double end = Clock().Now() + seconds;
        while (Clock().Now() < end) {
            world.Step();
            if (const int now = value(); now != last) {
                times.push_back(Clock().Now());
                last = now;
            }
        }
        return times;
    }
    // Times of 0.2, 2.2 and 6.2 give gaps of 2 and 4; fewer than two times give an empty list.
    static std::vector<double> Gaps(const std::vector<double>& times) {
        std::vector<double> gaps;
        for (std::size_t i = 1; i < times.size(); ++i)
            gaps.push_back(times[i] - times[i - 1]);
        return gaps;
    }
    // No log line carries any of these values.
    void ExpectNotLogged(const std::vector<std::string>& secrets) const {
        // Empty values are skipped because find on an empty string matches at position 0 of any
        // line, which would fail the check for a setting that is not filled in.
        for (const std::string& line : AllLogged())
            for (const std::string& secret : secrets)
                if (!secret.empty()) {
                    EXPECT_EQ(line.find(secret), std::string::npos) << line;
                }
    }

    const std::thread::id mainThread = std::this_thread::get_id();

private:
    std::chrono::seconds _wallShift{0};
};

// A network whose readiness the test sets, recording every call the manager makes.
class ScriptedNetwork : public Gulpa::IAdNetwork {
public:
    // Showing an advertisement does not clear its flag: it stays loaded until the test changes it.
    bool rewardedLoaded = false, interstitialLoaded = false, bannerLoaded = false,
         mrecLoaded = false;
    std::vector<std::string> calls;
    // Holds the callback of the latest rewarded request; a new request replaces it unanswered.
    std::function<void(bool)> pendingReward;

    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls)
            n += c == call;
        return n;
    }

    void Initialize() override { calls.push_back("Initialize"); }
    void LoadRewardedAd() override { calls.push_back("LoadRewardedAd"); }
    bool IsRewardedAdLoaded() override { return rewardedLoaded; }
    void ShowRewardedAd(const std::string& placement, std::function<void(bool)> cb) override {
        calls.push_back("ShowRewardedAd " + placement);
        pendingReward = std::move(cb);
    }
    void LoadInterstitialAd() override { calls.push_back("LoadInterstitialAd"); }
    bool IsInterstitialAdLoaded() override { return interstitialLoaded; }
    bool IsBannerAdLoaded() override { return bannerLoaded; }
    bool IsMrecAdLoaded() override { return mrecLoaded; }
    void ShowInterstitial(const std::string& placement) override {
        calls.push_back("ShowInterstitial " + placement);
    }
    void ShowBanner() override { calls.push_back("ShowBanner"); }
    void HideBanner() override { calls.push_back("HideBanner"); }
    void ShowMRec(const std::string& value) override { calls.push_back("ShowMRec " + value); }
    void HideMRec() override { calls.push_back("HideMRec"); }
    void ShowAppOpen() override { calls.push_back("ShowAppOpen"); }
};

}  // namespace AdsTest
