#pragma once
// The handlers of a set packed in order for a notifying fire, shared with the firings in progress
// instead of copied for each of them.
//
// A fire walks the packed list; the list is rebuilt from the set only when the set changed since
// it was packed. A rebuild while a firing still walks the list packs a fresh one and leaves the
// old list to its firings (the last of them frees it), and so does the channel's end, so a firing
// always sees the handlers as they stood when it began, whatever its handlers subscribe,
// unsubscribe, fire or destroy meanwhile. Between changes a fire allocates and copies nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Kit/Events/HandlerSet.h"

namespace ZarnKit::Events {

template <class H>
class FiringList {
    struct Packed {
        std::vector<H> Handlers;
        std::size_t Firings = 0;  // the firings walking this list now
        bool Current = true;      // still the channel's list; once not, its last firing frees it
    };

public:
    // The packed handlers of one firing; keeps them until it ends (or throws).
    class Walk {
    public:
        Walk(FiringList& list, const HandlerSet<H>& set)
            : _packed(list.PackedFor(set)), _firingsBefore(_packed->Firings) {
            _packed->Firings = _firingsBefore + 1;
        }
        ~Walk() {
            // Firings of one list nest (one begun inside another ends first), so each puts back
            // the count it found rather than counting down: a store, not a read-modify-write
            // that the next fire would have to wait for.
            _packed->Firings = _firingsBefore;
            if (_firingsBefore == 0 && !_packed->Current) [[unlikely]]
                Destroy(_packed);
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

        const H* begin() const { return _packed->Handlers.data(); }
        const H* end() const { return begin() + _packed->Handlers.size(); }

    private:
        Packed* _packed;
        std::size_t _firingsBefore;
    };

    constexpr FiringList() = default;
    ~FiringList() {
        if (_packed)
            Drop(_packed);
    }
    FiringList(const FiringList&) = delete;
    FiringList& operator=(const FiringList&) = delete;

private:
    // The fire's own path is the check and the count; packing and freeing stay out of line so
    // that it stays small enough to inline into every Fire.
    [[gnu::noinline]] static void Destroy(Packed* packed) { delete packed; }

    // The channel lets go of a list: freed now, or by the last firing still walking it.
    static void Drop(Packed* packed) {
        if (packed->Firings == 0)
            Destroy(packed);
        else
            packed->Current = false;
    }

    Packed* PackedFor(const HandlerSet<H>& set) {
        if (_packed && _packedVersion == set.Version()) [[likely]]
            return _packed;
        return Repack(set);
    }

    [[gnu::noinline]] Packed* Repack(const HandlerSet<H>& set) {
        if (!_packed || _packed->Firings > 0) {
            // A firing in progress keeps the old list; the channel moves on to a new one.
            if (_packed)
                Drop(_packed);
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
