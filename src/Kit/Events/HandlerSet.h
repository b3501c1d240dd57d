#pragma once
// The set of handlers a channel holds. A handler is in it at most once; adding, removing and
// finding take constant time on average (chained buckets over a slot array).
//
// Enumeration order is the slot order: a new handler takes the slot most recently freed by a
// removal (freed slots form a last-in, first-out chain), or else a new slot at the end. A removal
// that empties the set drops every slot, so the order starts afresh.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ZarnKit::Events {

template <class H>
class HandlerSet {
public:
    constexpr HandlerSet() = default;

    // False (and no change) when the handler is present already.
    bool Add(const H& handler) {
        const std::size_t hash = handler.Hash();
        if (!_buckets.empty() && FindSlot(handler, hash) >= 0)
            return false;
        std::int32_t index;
        if (_freeList >= 0) {
            index = _freeList;
            _freeList = _slots[static_cast<std::size_t>(index)].Next;
        } else {
            if (_slots.size() >= _buckets.size())
                Grow();
            index = static_cast<std::int32_t>(_slots.size());
            _slots.emplace_back();
        }
        Slot& slot = _slots[static_cast<std::size_t>(index)];
        slot.Value = handler;
        slot.Hash = hash;
        slot.Used = true;
        std::int32_t& head = _buckets[hash % _buckets.size()];
        slot.Next = head;
        head = index;
        ++_count;
        ++_version;
        return true;
    }

    // False (and no change) when the handler is absent.
    bool Remove(const H& handler) {
        if (_buckets.empty())
            return false;
        const std::size_t hash = handler.Hash();
        std::int32_t* link = &_buckets[hash % _buckets.size()];
        while (*link >= 0) {
            Slot& slot = _slots[static_cast<std::size_t>(*link)];
            if (slot.Hash == hash && slot.Value == handler) {
                const std::int32_t index = *link;
                *link = slot.Next;
                --_count;
                ++_version;
                if (_count == 0) {
                    Clear();
                } else {
                    slot = Slot{};
                    slot.Next = _freeList;
                    _freeList = index;
                }
                return true;
            }
            link = &slot.Next;
        }
        return false;
    }

    bool Contains(const H& handler) const {
        return !_buckets.empty() && FindSlot(handler, handler.Hash()) >= 0;
    }

    void Clear() {
        _slots.clear();
        for (std::int32_t& head : _buckets)
            head = -1;
        _freeList = -1;
        _count = 0;
        ++_version;
    }

    std::size_t Count() const { return _count; }
    bool Empty() const { return _count == 0; }
    // Changes with every change of the set.
    std::uint64_t Version() const { return _version; }

    // The first handler in order, or nullptr.
    const H* First() const {
        if (_count == 0)
            return nullptr;
        for (const Slot& slot : _slots)
            if (slot.Used)
                return &slot.Value;
        return nullptr;
    }

    // Visits the handlers in order. The visitor must not change the set.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (const Slot& slot : _slots)
            if (slot.Used)
                visit(slot.Value);
    }

    // The slot index of each position in the enumeration (for inspection).
    std::size_t SlotCount() const { return _slots.size(); }
    const H* SlotAt(std::size_t index) const {
        return _slots[index].Used ? &_slots[index].Value : nullptr;
    }

private:
    struct Slot {
        H Value{};
        std::size_t Hash = 0;
        std::int32_t Next = -1;
        bool Used = false;
    };

    std::int32_t FindSlot(const H& handler, std::size_t hash) const {
        for (std::int32_t i = _buckets[hash % _buckets.size()]; i >= 0;
             i = _slots[static_cast<std::size_t>(i)].Next) {
            const Slot& slot = _slots[static_cast<std::size_t>(i)];
            if (slot.Hash == hash && slot.Value == handler)
                return i;
        }
        return -1;
    }

    // Doubles the buckets and relinks the used slots; slot indices (and so the order) stay.
    void Grow() {
        const std::size_t size = _buckets.empty() ? 7 : _buckets.size() * 2 + 1;
        _buckets.assign(size, -1);
        _slots.reserve(size);
        for (std::size_t i = 0; i < _slots.size(); ++i) {
            if (!_slots[i].Used)
                continue;
            std::int32_t& head = _buckets[_slots[i].Hash % size];
            _slots[i].Next = head;
            head = static_cast<std::int32_t>(i);
        }
    }

    std::vector<Slot> _slots;
    std::vector<std::int32_t> _buckets;
    std::int32_t _freeList = -1;
    std::size_t _count = 0;
    std::uint64_t _version = 0;
};

}  // namespace ZarnKit::Events
