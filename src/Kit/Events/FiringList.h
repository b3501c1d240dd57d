#pragma once
// The handlers of a set packed in order for a notifying fire, shared with the firings in progress
// instead of copied for each of them.
//
// A fire takes a reference to the packed list and walks it; the list is rebuilt from the set only
// when the set changed since it was packed. A rebuild while a firing still holds the list packs a
// fresh one and leaves the old list to that firing (released when its last holder ends), so a
// firing always sees the handlers as they stood when it began, whatever its handlers subscribe,
// unsubscribe or fire meanwhile. Between changes a fire allocates and copies nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Kit/Events/HandlerSet.h"

namespace ZarnKit::Events {

template <class H>
class FiringList {
    struct Packed {
        std::vector<H> Handlers;
        std::size_t Holders = 1;  // the list itself and each firing that walks it
    };

public:
    // The packed handlers of one firing; holds them until it ends (or throws).
    class Walk {
    public:
        Walk(FiringList& list, const HandlerSet<H>& set) : _packed(list.PackedFor(set)) {
            ++_packed->Holders;
        }
        ~Walk() { Release(_packed); }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

        const H* begin() const { return _packed->Handlers.data(); }
        const H* end() const { return begin() + _packed->Handlers.size(); }

    private:
        Packed* _packed;
    };

    constexpr FiringList() = default;
    ~FiringList() {
        if (_packed)
            Release(_packed);
    }
    FiringList(const FiringList&) = delete;
    FiringList& operator=(const FiringList&) = delete;

private:
    static void Release(Packed* packed) {
        if (--packed->Holders == 0)
            delete packed;
    }

    Packed* PackedFor(const HandlerSet<H>& set) {
        if (_packed && _packedVersion == set.Version())
            return _packed;
        if (!_packed || _packed->Holders > 1) {
            // A firing in progress keeps the old list; the channel moves on to a new one.
            if (_packed)
                Release(_packed);
            _packed = new Packed;
        }
        _packed->Handlers.clear();
        _packed->Handlers.reserve(set.Count());
        set.ForEach([this](const H& handler) { _packed->Handlers.push_back(handler); });
        _packedVersion = set.Version();
        return _packed;
    }

    Packed* _packed = nullptr;
    std::uint64_t _packedVersion = 0;
};

}  // namespace ZarnKit::Events
