/*
 * Answers consent requests through delayed work on a delivery channel. The state lives in a core
 * shared by the service, its forms and the pending work. A successful update moves the status on
 * from Unknown, and closing a shown form records the answer, which later updates then report as
 * obtained. The mutex guards the status, the answer and the last request, while the settings are
 * written only during construction.
 */
#include "Platform/Ads/ConsentService.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "Engine/Resources/Settings.h"
#include "Platform/Ads/AdScreen.h"

namespace Platform {

// Held by shared pointers, so it outlives the service while a form or a queued closure still
// refers to it.
struct ConsentCore {
    std::shared_ptr<Engine::DeliverySchedule> Schedule;
    Engine::DeliveryChannel Channel;
    bool RegionEea = false;
    bool FormAvailable = true;
    bool UpdateFails = false;
    bool FormLoadFails = false;
    double Latency = 0.3;
    double FormSeconds = 3.0;
    bool AutoClose = true;
    std::atomic<bool> Closed{false};

    mutable std::mutex Mutex;
    ConsentStatus Status = ConsentStatus::Unknown;
    bool Answered = false;
    ConsentRequest Last;
};

namespace {
// Closed is tested when the work runs, not when it is posted, so destroying the service also
// silences answers already queued.
void Post(const std::shared_ptr<ConsentCore>& core, double latency, std::function<void()> work) {
    core->Channel.Post(latency, [core, work = std::move(work)] {
        if (!core->Closed)
            work();
    });
}
}  // namespace

ConsentService::ConsentService(std::shared_ptr<Engine::DeliverySchedule> schedule)
    : _core(std::make_shared<ConsentCore>()) {
    ConsentCore& c = *_core;
    c.Schedule = std::move(schedule);
    if (c.Schedule)
        c.Channel = c.Schedule->OpenChannel();
    // Only the exact text "eea" counts as inside the region; other values, "EEA" included, count
    // as outside.
    c.RegionEea = Engine::Settings::GetString("Platform.Consent.Region", "other") == "eea";
    c.FormAvailable = Engine::Settings::GetBool("Platform.Consent.FormAvailable", true);
    c.UpdateFails = Engine::Settings::GetBool("Platform.Consent.UpdateFails", false);
    c.FormLoadFails = Engine::Settings::GetBool("Platform.Consent.FormLoadFails", false);
    c.Latency = std::max(0.0, Engine::Settings::GetDouble("Platform.Consent.Latency", 0.3));
    c.FormSeconds = std::max(0.0, Engine::Settings::GetDouble("Platform.Consent.FormSeconds", 3.0));
    c.AutoClose = Engine::Settings::GetBool("Platform.Ads.AutoClose", true);
}

ConsentService::~ConsentService() {
    _core->Closed = true;
}

void ConsentService::RequestInfoUpdate(const ConsentRequest& request, ConsentCallback onUpdated) {
    ConsentCore& c = *_core;
    {
        std::lock_guard lock(c.Mutex);
        c.Last = request;
    }
    // Fixed at the call, so a later request with another debug geography does not change the
    // answer to this one.
    const bool eea = c.RegionEea || request.DebugGeographyEea;
    Post(_core, c.Latency, [core = _core, eea, onUpdated = std::move(onUpdated)] {
        // A failed update leaves the status as it was, so an earlier Required or Obtained stays in
        // force.
        if (core->UpdateFails) {
            if (onUpdated)
                onUpdated(ConsentError{2, "consent information could not be updated"});
            return;
        }
        {
            // The lock ends before the callback runs, because a callback that asks for Status
            // would otherwise block on the same mutex.
            std::lock_guard lock(core->Mutex);
            // An answer given in this run wins over geography: once the form has been closed, even
            // an update from outside the region gives Obtained.
            core->Status = core->Answered ? ConsentStatus::Obtained
                           : eea          ? ConsentStatus::Required
                                          : ConsentStatus::NotRequired;
        }
        if (onUpdated)
            onUpdated(std::nullopt);
    });
}

ConsentStatus ConsentService::Status() const {
    std::lock_guard lock(_core->Mutex);
    return _core->Status;
}

bool ConsentService::IsFormAvailable() const {
    std::lock_guard lock(_core->Mutex);
    // The setting alone is not enough: the status must first have left Unknown.
    return _core->FormAvailable && _core->Status != ConsentStatus::Unknown;
}

ConsentRequest ConsentService::LastRequest() const {
    std::lock_guard lock(_core->Mutex);
    return _core->Last;
}

void ConsentService::LoadForm(
    std::function<void(std::shared_ptr<ConsentForm>, std::optional<ConsentError>)> onLoaded) {
    Post(_core, _core->Latency, [core = _core, onLoaded = std::move(onLoaded)] {
        if (!onLoaded)
            return;
        if (core->FormLoadFails || !core->FormAvailable)
            return onLoaded(nullptr, ConsentError{3, "the consent form could not be loaded"});
        onLoaded(std::make_shared<ConsentForm>(core), std::nullopt);
    });
}

void ConsentForm::Show(ConsentCallback onDismissed) {
    ConsentCore& c = *_core;
    if (!c.Schedule)
        return;
    AdScreen::Opening opening;
    opening.Kind = ScreenAdKind::ConsentForm;
    opening.Source = "consent";
    opening.Duration = c.FormSeconds;
    opening.SkipAfter = 0.0;
    opening.AutoClose = c.AutoClose;
    // Shared because both the closing handler and the failure path below need the callback, and
    // the opening is moved away before its result is known.
    auto shared = std::make_shared<ConsentCallback>(std::move(onDismissed));
    // The flag passed on closing is ignored, so any way of closing counts as an answer. The status
    // is stored before the callback is posted, so the callback already sees Obtained.
    opening.OnClosed = [core = _core, shared](bool) {
        {
            std::lock_guard lock(core->Mutex);
            core->Answered = true;
            core->Status = ConsentStatus::Obtained;
        }
        Post(core, 0.0, [shared] {
            if (*shared)
                (*shared)(std::nullopt);
        });
    };
    // When the screen is taken, nothing is recorded and the status does not change; only the error
    // is delivered.
    if (!AdScreen::Open(*c.Schedule, std::move(opening)))
        Post(_core, c.Latency, [shared] {
            if (*shared)
                (*shared)(ConsentError{4, "another full-screen card is showing"});
        });
}

}  // namespace Platform
