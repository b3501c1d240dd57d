#pragma once
// Named physics layers: 32 numbered layers (the number a GameObject carries in Layer()), some of
// them named. "Default" is layer 0 and "Collectable" layer 8; more names can be given at start-up.
// Global table with a reset for tests.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kCollectable = 8;

    // The layer with this name, or -1.
    static int NameToLayer(std::string_view name);
    // The name of the layer, or "" when it has none (or is out of range).
    static std::string LayerToName(int layer);
    // Names (or renames, or with "" unnames) a layer; false when layer is out of range or the name
    // is already used by another layer.
    static bool SetLayerName(int layer, std::string name);
    // A bit mask of the named layers (unknown names add nothing).
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    // Back to the built-in names.
    static void Reset();
};

}  // namespace Engine
