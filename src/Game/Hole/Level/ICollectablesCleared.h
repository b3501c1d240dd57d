#pragma once
// Told by the level controller when the last collectable of the level has been swallowed.

namespace Gulpa {

class ICollectablesCleared {
public:
    virtual ~ICollectablesCleared() = default;
    virtual void OnCollectablesCleared() = 0;
};

}  // namespace Gulpa
