/*
 * Keeps layer names in one static array indexed by layer number, an empty string marking an
 * unnamed layer.
 */
#include "Engine/Physics/Layers.h"

#include <array>

namespace Engine {

namespace {

std::array<std::string, Layers::kCount> BuiltIn() {
    std::array<std::string, Layers::kCount> names;
    names[Layers::kDefault] = "Default";
    names[Layers::kCollectable] = "Collectable";
    return names;
}

// Built on the first call, so static initialisers in other files can already use it.
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = BuiltIn();
    return names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them,
    // layer 1 with the built-in names.
    if (name.empty())
        return -1;
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i)
        if (names[i] == name)
            return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    return layer >= 0 && layer < kCount ? Names()[layer] : std::string();
}

bool Layers::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount)
        return false;
    // An empty name gives -1 here, so several layers can be unnamed at once.
    const int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer)
        return false;
    Names()[layer] = std::move(name);
    return true;
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    // "Default" and "Collectable" together give 1 | 256 = 257.
    std::uint32_t mask = 0;
    for (std::string_view name : names)
        if (const int layer = NameToLayer(name); layer >= 0)
            mask |= 1u << layer;
    return mask;
}

void Layers::Reset() {
    Names() = BuiltIn();
}

}  // namespace Engine
