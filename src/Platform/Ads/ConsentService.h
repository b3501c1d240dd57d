#pragma once
// Stand-in of the ad network's user-consent service. An information update decides whether
// consent is required: in the European Economic Area (setting "Platform.Consent.Region" = "eea",
// or the request's debug geography) it is, until the user has answered the consent form in this
// run; elsewhere it is not. The form is a full-screen card (AdScreen, kind ConsentForm) that the
// user, the autoplay or a test closes, or that closes itself after "Platform.Consent.FormSeconds";
// closing it records consent as obtained.
//
// Settings: "Platform.Consent.Region" ("eea" or "other"), "Platform.Consent.FormAvailable",
// "Platform.Consent.UpdateFails", "Platform.Consent.FormLoadFails" (test switches),
// "Platform.Consent.Latency" (seconds to each answer), "Platform.Consent.FormSeconds".
//
// Threads: calls on the main thread; every callback runs on the delivery worker thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Loop/DeliverySchedule.h"

namespace Platform {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

struct ConsentRequest {
    bool DebugGeographyEea = false;
    std::vector<std::string> TestDeviceHashedIds;
};

struct ConsentError {
    int Code = 0;
    std::string Message;
};

using ConsentCallback = std::function<void(std::optional<ConsentError>)>;
struct ConsentCore;

class ConsentForm {
public:
    explicit ConsentForm(std::shared_ptr<ConsentCore> core) : _core(std::move(core)) {}
    // onDismissed: when the form has been closed (error when it could not be shown).
    void Show(ConsentCallback onDismissed);

private:
    std::shared_ptr<ConsentCore> _core;
};

class ConsentService {
public:
    explicit ConsentService(std::shared_ptr<Engine::DeliverySchedule> schedule);
    ~ConsentService();

    void RequestInfoUpdate(const ConsentRequest& request, ConsentCallback onUpdated);
    ConsentStatus Status() const;
    bool IsFormAvailable() const;
    void LoadForm(
        std::function<void(std::shared_ptr<ConsentForm>, std::optional<ConsentError>)> onLoaded);
    // The last request, as the service received it (for tests).
    ConsentRequest LastRequest() const;

private:
    std::shared_ptr<ConsentCore> _core;
};

}  // namespace Platform
