#pragma once
// Sets the stage of the boss fight. When the monster sequence starts it reads the attempt's
// collected counts and creates one shooter per kind under the fire panel (picture, projectile,
// damage and burst from the shooter table, one bullet per collected item, the tap hint on the
// first), then shows the boss sequence root and hides the gameplay screen's booster buttons. At
// the end of the sequence it hides the root again (the boss resets itself). At every level load
// it decides which booster buttons the gameplay screen offers.
#include <memory>

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Template.h"
#include "Game/Data/CollectableModels.h"
#include "Game/Data/ShooterModels.h"
#include "Kit/Types/Records.h"

namespace Gulpa {

class ShooterRef;

class MonsterController : public Engine::Component {
public:
    // Scrambled integer: 1 once the temporary booster tutorial has been shown.
    static constexpr const char* kHasShownTempBoosterTutorialKey = "HAS_SHOWN_TEMP_B_TUT";
    // Shooter buttons per row of the fire panel, and their spacing in canvas units.
    static constexpr int kShootersPerRow = 6;
    static constexpr float kShooterSpacing = 170.f;

    Engine::GameObject* bossPanel = nullptr;
    Engine::GameObject* timeBooster = nullptr;
    Engine::GameObject* sizeBooster = nullptr;
    Engine::GameObject* powerBooster = nullptr;
    Engine::GameObject* tempTimeBooster = nullptr;
    Engine::GameObject* tempMagnetBooster = nullptr;
    Engine::GameObject* tempSpeedBooster = nullptr;
    Engine::GameObject* Tut_TempBooster = nullptr;
    std::shared_ptr<const ShooterData> shooterData;
    // The collectables whose pictures the buttons show (none: the table's glyphs).
    std::shared_ptr<const CollectableCatalog> collectables;
    Engine::Transform* parentObject = nullptr;
    Engine::Template shooterPrefab;  // its root carries a ShooterRef
    CollectedCountsRef itemsCollectedDictionary;

    // One shooter shows the tap hint hand; cleared when the hand goes away.
    static inline bool isShowingHand = false;

    // Hub handlers.
    void ParceDictionary();
    void EnableBoosSeq();
    void DisableBoosSeq();
    void EnableAllBoosters();

    void SetShooterFromSO(CollectableType type, ShooterRef& shooter);
    void DrawKindPicture(CollectableType type, ShooterRef& shooter) const;
    void SetShooterNumer(CollectableType type, ShooterRef& shooter);
    void SetShooterBtn(CollectableType type, ShooterRef& shooter);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlaceShooter(Engine::GameObject& shooter, int index) const;
};

}  // namespace Gulpa
