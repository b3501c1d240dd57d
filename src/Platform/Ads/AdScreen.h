#pragma once
// What the advertisement stand-ins put on the screen: at most one full-screen advertisement (an
// interstitial, rewarded or app-open advertisement, or the consent form) and the visible banner
// views. The desktop window draws them from here: the full-screen one as a card with its countdown
// and a close button once it is closable.
//
// A full-screen advertisement runs for its duration on the schedule's clock (the simulated clock
// in headless runs and tests). When it has run, it is finished (a rewarded one grants its reward
// then) and, with "Platform.Ads.AutoClose" (the default), closes itself. Before that it can be
// closed once it is closable (after its skip delay): by the window's close button, the autoplay
// or a test, through CloseFullScreen(). Closing it sends the stand-in's closed event.
//
// The queries and CloseFullScreen are for the main thread; the stand-ins' calls may come from any
// thread. Global state: Reset() between tests.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Loop/DeliverySchedule.h"
#include "Platform/Ads/AdKinds.h"

namespace Platform {

enum class ScreenAdKind { Interstitial, Rewarded, AppOpen, ConsentForm };

struct FullScreenAdState {
    ScreenAdKind Kind = ScreenAdKind::Interstitial;
    std::string Source;     // "mediation", "ad-network" or "consent"
    std::string Placement;  // as the game passed it (empty when the SDK takes none)
    double Duration = 0.0;
    double TimeLeft = 0.0;  // seconds until it has run
    bool Closable = false;
    bool Finished = false;  // it has run its whole duration
};

struct BannerState {
    std::string Source;
    AdKind Kind = AdKind::Banner;  // Banner or MRec
    ViewPosition Position = ViewPosition::Bottom;
    int Width = 0;  // in points, 0 for the full screen width
    int Height = 0;
};

class AdScreen {
public:
    static std::optional<FullScreenAdState> FullScreen();
    // False when nothing is shown or it is not closable yet.
    static bool CloseFullScreen();
    static std::vector<BannerState> Banners();

    // For the stand-ins. OnFinished and OnClosed(finished) run on the thread that finishes or
    // closes it (the delivery worker, or the main thread for CloseFullScreen); they must only post.
    struct Opening {
        ScreenAdKind Kind = ScreenAdKind::Interstitial;
        std::string Source;
        std::string Placement;
        double Duration = 0.0;
        double SkipAfter = 0.0;
        bool AutoClose = true;
        std::function<void()> OnFinished;
        std::function<void(bool finished)> OnClosed;
    };
    // False (and nothing happens) when another full-screen advertisement is shown.
    static bool Open(Engine::DeliverySchedule& schedule, Opening opening);
    static std::uint64_t NewViewId();
    static void ShowBanner(std::uint64_t viewId, BannerState state);
    static void HideBanner(std::uint64_t viewId);

    static void Reset();
};

}  // namespace Platform
