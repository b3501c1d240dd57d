#pragma once
// Everything of one level and one attempt: the level rows and the hole-size thresholds from the
// meta tables, the level's content, the attempt's score, the collectables still on the ground,
// the swallowed items per kind and the win and revive flags. It scores every swallowed item,
// grows the hole at the thresholds, tells the game flow when the ground is cleared and, when the
// boss fight starts, records the attempt's outcome in the profile and in analytics. Other parts
// read its state through the hub's function channels while it is active.
#include <functional>
#include <memory>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Template.h"
#include "Engine/Math/Vector.h"
#include "Game/Data/SoundsData.h"
#include "Game/Hole/Level/ICollectablesCleared.h"
#include "Kit/Types/Records.h"

namespace Gulpa {

class HoleController;
class Level;

// What the level needs of the hole: placing it, and the bar that fills towards the next size
// threshold. HoleController is adapted to it by Initialize(HoleController*, ...).
class ILevelHole {
public:
    virtual ~ILevelHole() = default;
    virtual void TeleportToPosition(const Engine::Vector3& position) = 0;
    virtual void SetSizeThresholdBarFill(float fill) = 0;
};

class LevelController : public Engine::Component {
public:
    LevelController();
    ~LevelController() override;

    // The level templates, one per level content. When empty at a load they are built once from
    // the game configuration's level content and the collectable templates.
    std::vector<Engine::Template> LevelData;
    // Plays a sound; the sound controller by default.
    std::function<void(SoundType)> PlaySound;

    const GulpaLevelDataRef& CurrentLevelData() const { return _currentLevelData; }
    bool DidCompleteLevelTarget() const { return _didCompleteLevelTarget; }
    bool HasRevivedOnTimeUp() const { return _hasRevivedOnTimeUp; }

    void Initialize(HoleController* holeController, ICollectablesCleared* collectableHandler);
    void Initialize(ILevelHole* hole, ICollectablesCleared* collectableHandler);
    // Loads the level of the stored progress.
    void LoadLevel();
    void LoadLevel(const GulpaLevelDataRef& data);
    // The row at levelIndex, or row 0 when there is no such row; nullptr without rows.
    GulpaLevelDataRef GetGameLevelData(int levelIndex);
    // Score over target; 0 without a current row.
    float GetAttemptProgress() const;

    // Hub handlers.
    void AddGameLevelData(GulpaLevelDataRef levelData);
    void AddHoleSizeThresholdData(HoleSizeThreshold data);
    void CollectedCollectable(CollectableType type, float baseScoreToAdd);
    void StartMonsterSeq();

    // Inspection.
    float CurrentScore() const { return _currentScore; }
    int CurrentHoleLevel() const { return _currentHoleLevel; }
    int CollectablesLeft() const { return _collectablesLeft; }
    Level* CurrentLevelInstance() const;
    // The root object of the level instance (the one CurrentLevelInstance is on), or nullptr.
    Engine::GameObject* CurrentLevelObject() const { return _currentLevelInstance.Get(); }
    const CollectedCountsRef& CollectedCounts() const { return _collectedCollectablesAndCount; }
    std::size_t LevelRowCount() const { return _allLevelData.size(); }
    std::size_t ThresholdCount() const { return _holeSizeData.size(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool GetLevelWinStatus() const { return _didCompleteLevelTarget; }
    float GetCurrentAttemptScore() const { return _currentScore; }
    float GetTargetScore() const;
    CollectedCountsRef GetCollectedData() { return _collectedCollectablesAndCount; }
    void ReviveFromTimeUp() { _hasRevivedOnTimeUp = true; }
    void SetBarFill(float fill);
    void LogBossSpawn(int level);

    std::vector<GulpaLevelDataRef> _allLevelData;
    std::vector<HoleSizeThreshold> _holeSizeData;
    GulpaLevelDataRef _currentLevelData;
    bool _didCompleteLevelTarget = false;
    bool _hasRevivedOnTimeUp = false;
    bool _outcomeRecorded = false;
    float _currentScore = 0.f;
    int _currentHoleLevel = 0;
    int _collectablesLeft = 0;
    Engine::Ref<Engine::GameObject> _currentLevelInstance;
    ILevelHole* _holeC = nullptr;
    std::unique_ptr<ILevelHole> _holeAdapter;  // when given a HoleController
    ICollectablesCleared* _collectableHandler = nullptr;
    CollectedCountsRef _collectedCollectablesAndCount;
};

}  // namespace Gulpa
