#pragma once
// The second analytics sink: custom events with string parameters and custom user attributes,
// sent to the SDK registered in AnalyticsSdks (a report made while none is registered is
// dropped). Besides the stored launch flag it keeps no state. Main thread.
#include <string_view>

namespace Gulpa {

class ByteBrewAnalyticsManager {
public:
    ByteBrewAnalyticsManager() = delete;

    // Plain preference store: "true" once the launch event has been sent (only its presence
    // counts).
    static constexpr std::string_view FirstSessionKey = "FirstSessionKeyByteBrew";

    static void Initialize();
    // "launch_first_time", once per installation: the flag is written before the event is sent.
    static void LogFirstLaunchEvent();
    // "user_props" with the four values as text, then the four user attributes.
    static void SetUserPropertiesEvent(int installYear, int installDay, std::string_view value,
                                       int level);

    static void LogInterstitialTriedEvent();
    static void LogInterstitiaSuccessEvent();
    static void LogInterstitialFailedEvent();
    static void LogInterstitialShownEvent(std::string_view placement);
    static void LogInterstitialDisplayFailedEvent();
    static void LogRewardedVideoTriedEvent();
    static void LogRewardedVideoEvent(std::string_view placement);
    static void LogRewardedVideoSuccessEvent();
    static void LogRewardedVideoFailedEvent();
    static void LogRewardedVideoDisplayFailedEvent();
    // The banner events and the medium rectangle's tried, success and failed events are given the
    // network's name as their placement.
    static void LogMRecTriedEvent(std::string_view placement);
    static void LogMRecSuccessEvent(std::string_view placement);
    static void LogMRecFailedEvent(std::string_view placement);
    static void LogMRecShownEvent(std::string_view placement);
    static void LogMRecHideEvent(std::string_view placement);
    static void LogBannerTriedEvent(std::string_view placement);
    static void LogBannerSuccessEvent(std::string_view placement);
    static void LogBannerFailedEvent(std::string_view placement);
    static void LogBannerShownEvent(std::string_view placement);

private:
    // A custom event named value, without parameters.
    static void LogFirstLaunchEvent(std::string_view value);
};

}  // namespace Gulpa
