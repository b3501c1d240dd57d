/*
 * Gives the channels their non-template half: a refused subscription or unsubscription passes
 * through ToString twice, so the warning names both the handler's kind and the kind the channel
 * takes.
 */
#include "Kit/Events/Observable.h"

#include "Kit/Log/LogSystem.h"

namespace ZarnKit::Events {

std::string ToString(ObserverType type) {
    switch (type) {
        case ObserverType::Default:
            return "Default";
        case ObserverType::Callback:
            return "Callback";
        case ObserverType::Parameter:
            return "Parameter";
        case ObserverType::CallbackAndParameter:
            return "CallbackAndParameter";
    }
    // The switch has no default, so a number cast to the enumeration from outside it lands here: 7
    // gives "7".
    return std::to_string(static_cast<std::int32_t>(type));
}

void Observable<>::LogWarning(ObserverType type) const {
    Log::LogSystem::Log(Log::LogType::Warning,
                        "<color=red>ERROR: </color> Registering/Un-Registering Invalid Observer of "
                        "type '" +
                            ToString(type) + "', type must be '" + ToString(ObserverType_) + "'");
}

}  // namespace ZarnKit::Events
