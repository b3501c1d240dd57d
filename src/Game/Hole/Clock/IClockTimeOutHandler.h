#pragma once
// Told by the clock controller when the level clock has run down to zero.

namespace Gulpa {

class IClockTimeOutHandler {
public:
    virtual ~IClockTimeOutHandler() = default;
    virtual void ClockTimeOut() = 0;
};

}  // namespace Gulpa
