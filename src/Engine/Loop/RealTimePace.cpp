/*
 * Counts the holds on a shared pace: Release gives a count back at most once, since it also
 * empties the pointer, as moving from a hold does.
 */
#include "Engine/Loop/RealTimePace.h"

#include <utility>

namespace Engine {

RealTimeHold::RealTimeHold(std::shared_ptr<RealTimePace> pace) : _pace(std::move(pace)) {
    if (_pace)
        ++_pace->_holds;
}

RealTimeHold::~RealTimeHold() {
    Release();
}

RealTimeHold& RealTimeHold::operator=(RealTimeHold&& other) noexcept {
    if (this != &other) {
        Release();
        _pace = std::move(other._pace);
    }
    return *this;
}

void RealTimeHold::Release() {
    if (_pace)
        --_pace->_holds;
    _pace.reset();
}

}  // namespace Engine
