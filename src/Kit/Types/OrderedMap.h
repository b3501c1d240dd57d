#pragma once
// A small map that enumerates its entries in the order they were first inserted. Lookups are
// linear, which suits the few keys it holds (one per collectable kind, for instance).
#include <algorithm>
#include <utility>
#include <vector>

namespace ZarnKit {

template <class K, class V>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries) {
        for (const auto& [key, value] : entries)
            TryAdd(key, value);
    }

    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    void clear() { _entries.clear(); }

    iterator find(const K& key) {
        return std::find_if(_entries.begin(), _entries.end(),
                            [&](const value_type& e) { return e.first == key; });
    }
    const_iterator find(const K& key) const {
        return std::find_if(_entries.begin(), _entries.end(),
                            [&](const value_type& e) { return e.first == key; });
    }
    bool contains(const K& key) const { return find(key) != end(); }

    // The value under key; a new entry (value-initialised, appended last) when there is none.
    V& operator[](const K& key) {
        auto it = find(key);
        if (it != end())
            return it->second;
        return _entries.emplace_back(key, V{}).second;
    }
    // Adds the entry unless the key is present; true when it was added.
    bool TryAdd(const K& key, V value) {
        if (contains(key))
            return false;
        _entries.emplace_back(key, std::move(value));
        return true;
    }
    std::pair<iterator, bool> emplace(const K& key, V value) {
        auto it = find(key);
        if (it != end())
            return {it, false};
        _entries.emplace_back(key, std::move(value));
        return {std::prev(_entries.end()), true};
    }
    // The value under key, or fallback.
    V GetValueOrDefault(const K& key, V fallback = V{}) const {
        auto it = find(key);
        return it != end() ? it->second : fallback;
    }

private:
    std::vector<value_type> _entries;
};

}  // namespace ZarnKit
