// The level controller's view of the hole controller. Kept apart so that code using the level
// controller with another ILevelHole does not need the hole controller.
#include "Game/Hole/Ground/HoleController.h"
#include "Game/Hole/Level/LevelController.h"

namespace Gulpa {

namespace {

class HoleControllerLevelHole final : public ILevelHole {
public:
    explicit HoleControllerLevelHole(HoleController& hole) : _hole(&hole) {}

    void TeleportToPosition(const Engine::Vector3& position) override {
        if (HoleController* hole = _hole.Get())
            hole->TeleportToPosition(position);
    }
    void SetSizeThresholdBarFill(float fill) override {
        HoleController* hole = _hole.Get();
        if (hole && hole->HoleUi && hole->HoleUi->HoleSizeThresholdBarFill)
            hole->HoleUi->HoleSizeThresholdBarFill->SetFillAmount(fill);
    }

private:
    Engine::Ref<HoleController> _hole;
};

}  // namespace

void LevelController::Initialize(HoleController* holeController,
                                 ICollectablesCleared* collectableHandler) {
    if (!holeController) {
        Initialize(static_cast<ILevelHole*>(nullptr), collectableHandler);
        return;
    }
    auto adapter = std::make_unique<HoleControllerLevelHole>(*holeController);
    Initialize(adapter.get(), collectableHandler);
    _holeAdapter = std::move(adapter);
}

}  // namespace Gulpa
