/*
 * Runs one attempt at a level, from loading to its recorded outcome. Level rows and size
 * thresholds arrive through events and fill the tables that LoadLevel and CollectedCollectable
 * read. LoadLevel resets the attempt's state, replaces the level instance and places the hole.
 * Each collected prop then lowers the remaining count, raises the score and may enlarge the hole.
 * StartMonsterSeq hides the level and, once per load, reports the result and advances the stored
 * level on success. Until a row is loaded, the score and outcome handlers do nothing.
 */
#include "Game/Hole/Level/LevelController.h"

#include <cmath>

#include "Analytics/AnalyticsManager.h"
#include "Audio/SoundsController.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Log/Debug.h"
#include "Game/Configurations/Configs.h"
#include "Game/Data/GameContent.h"
#include "Game/Data/Profile.h"
#include "Game/Hole/Level/Level.h"
#include "Game/Hole/Level/LevelContentBuilder.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

namespace {

using ZarnKit::Configurations::Configs;
using ZarnKit::Events::EventManager;
namespace Ev = ZarnKit::Events;

constexpr const char* kTargetCompletedLine =
    " >>>>>>>>>>>>>> LEVEL TARGET COMPLETED <<<<<<<<<<<<<<<";

}  // namespace

LevelController::LevelController() : PlaySound(&SoundsController::PlaySound) {}

LevelController::~LevelController() = default;

void LevelController::OnEnable() {
    EventManager::OnAddLevelData += Ev::AddLevelDataEvent(this, &LevelController::AddGameLevelData);
    EventManager::OnAddHoleSizeThreshData +=
        Ev::Action<HoleSizeThreshold>(this, &LevelController::AddHoleSizeThresholdData);
    EventManager::OnGetLevelData += Ev::GetLevelDataEvent(this, &LevelController::GetGameLevelData);
    EventManager::OnGetLevelWinStatus += Ev::Func<bool>(this, &LevelController::GetLevelWinStatus);
    EventManager::OnGetCurrentAttemptScore +=
        Ev::Func<float>(this, &LevelController::GetCurrentAttemptScore);
    EventManager::OnGetTargetScore += Ev::Func<float>(this, &LevelController::GetTargetScore);
    EventManager::OnGetCollectedData +=
        Ev::GetCollectedDataEvent(this, &LevelController::GetCollectedData);
    EventManager::OnCollectableCollected +=
        Ev::CollectableCollectedEvent(this, &LevelController::CollectedCollectable);
    EventManager::OnReviveFromTimeUp += Ev::Action<>(this, &LevelController::ReviveFromTimeUp);
    EventManager::OnStartMonsterSequence += Ev::Action<>(this, &LevelController::StartMonsterSeq);
}

// Must mirror OnEnable line by line: a handler added there but not removed here would still be
// called on a disabled controller, and added again on the next enable.
void LevelController::OnDisable() {
    EventManager::OnAddLevelData -= Ev::AddLevelDataEvent(this, &LevelController::AddGameLevelData);
    EventManager::OnAddHoleSizeThreshData -=
        Ev::Action<HoleSizeThreshold>(this, &LevelController::AddHoleSizeThresholdData);
    EventManager::OnGetLevelData -= Ev::GetLevelDataEvent(this, &LevelController::GetGameLevelData);
    EventManager::OnGetLevelWinStatus -= Ev::Func<bool>(this, &LevelController::GetLevelWinStatus);
    EventManager::OnGetCurrentAttemptScore -=
        Ev::Func<float>(this, &LevelController::GetCurrentAttemptScore);
    EventManager::OnGetTargetScore -= Ev::Func<float>(this, &LevelController::GetTargetScore);
    EventManager::OnGetCollectedData -=
        Ev::GetCollectedDataEvent(this, &LevelController::GetCollectedData);
    EventManager::OnCollectableCollected -=
        Ev::CollectableCollectedEvent(this, &LevelController::CollectedCollectable);
    EventManager::OnReviveFromTimeUp -= Ev::Action<>(this, &LevelController::ReviveFromTimeUp);
    EventManager::OnStartMonsterSequence -= Ev::Action<>(this, &LevelController::StartMonsterSeq);
}

// Both pointers are kept without ownership and may be null; they are tested before use.
void LevelController::Initialize(ILevelHole* hole, ICollectablesCleared* collectableHandler) {
    _holeAdapter.reset();
    _holeC = hole;
    _collectableHandler = collectableHandler;
}

void LevelController::AddGameLevelData(GulpaLevelDataRef levelData) {
    _allLevelData.push_back(std::move(levelData));
}

void LevelController::AddHoleSizeThresholdData(HoleSizeThreshold data) {
    _holeSizeData.push_back(data);
}

// An empty table gives null, which LoadLevel reports. With 3 rows, indices 5 and -1 both give row
// 0.
GulpaLevelDataRef LevelController::GetGameLevelData(int levelIndex) {
    if (_allLevelData.empty())
        return nullptr;
    // A negative index (a damaged stored level) falls back to the first row like one past the end.
    if (levelIndex >= 0 && levelIndex < static_cast<int>(_allLevelData.size()))
        return _allLevelData[levelIndex];
    return _allLevelData[0];
}

float LevelController::GetTargetScore() const {
    return _currentLevelData ? _currentLevelData->TargetScore : 0.f;
}

// A fraction that is not capped: 150 points against a target of 100 give 1.5.
float LevelController::GetAttemptProgress() const {
    if (!_currentLevelData)
        return 0.f;
    return _currentScore / _currentLevelData->TargetScore;
}

// Null before the first load, after the instance is destroyed, or when its root has no Level
// component.
Level* LevelController::CurrentLevelInstance() const {
    Engine::GameObject* go = _currentLevelInstance.Get();
    return go ? go->GetComponent<Level>() : nullptr;
}

void LevelController::SetBarFill(float fill) {
    if (_holeC)
        _holeC->SetSizeThresholdBarFill(fill);
}

void LevelController::LoadLevel() {
    LoadLevel(GetGameLevelData(Profile::Level()));
}

// A null row returns before anything is reset, so a running attempt is left as it was.
void LevelController::LoadLevel(const GulpaLevelDataRef& data) {
    if (!data) {
        Engine::Debug::LogError("LevelController: no level row to load; the level table is empty");
        return;
    }
    _currentScore = 0.f;
    _currentHoleLevel = 0;
    _didCompleteLevelTarget = false;
    _hasRevivedOnTimeUp = false;
    _outcomeRecorded = false;

    const auto config = Configs::GulpaGameConfigs;
    // A new object instead of clearing the old one, so a pointer shared earlier keeps the counts
    // of the previous attempt.
    _collectedCollectablesAndCount = std::make_shared<Gulpa::CollectedCounts>();
    if (config && !config->LevelCollectables.empty()) {
        const int level = Profile::Level();
        const auto& lists = config->LevelCollectables;
        // A stored level outside the lists, negative or too high, uses the last list; the test
        // above ensures there is one.
        const auto& entry =
            level >= 0 && level < static_cast<int>(lists.size()) ? lists[level] : lists.back();
        // Listed kinds start at 0, so they appear in the counts even if none is collected.
        for (CollectableType kind : entry.LevelCollectables)
            _collectedCollectablesAndCount->TryAdd(kind, 0);
    }

    SetBarFill(0.f);
    // The Ref gives null if the old instance is already gone, so nothing is destroyed twice.
    if (Engine::GameObject* previous = _currentLevelInstance.Get())
        Engine::Destroy(previous);
    _currentLevelInstance.Reset();

    // Templates are built on the first load and kept for later ones. A list filled beforehand is
    // used as it is.
    if (LevelData.empty() && config)
        LevelData = LevelContentBuilder::BuildLevelTemplates(config->LevelData,
                                                             GameContent::Collectables());

    const int index = data->LevelIndex;
    const bool rowInTable = index >= 0 && index < static_cast<int>(_allLevelData.size());
    // The row is looked up again by its own LevelIndex, so the table's entry wins over the one
    // passed in; a row with an index outside the table is used directly.
    _currentLevelData = rowInTable ? _allLevelData[index] : data;

    _collectablesLeft = 0;
    Engine::Vector3 start{0.f};
    if (LevelData.empty()) {
        Engine::Debug::LogError("LevelController: no level content to instantiate");
    } else {
        // Unlike the rows, which fall back to the first, content falls back to the last template:
        // with 3 templates, index 5 gives template 2.
        const Engine::Template& chosen = index >= 0 && index < static_cast<int>(LevelData.size())
                                             ? LevelData[index]
                                             : LevelData.back();
        Engine::GameObject* instance = Engine::Instantiate(chosen);
        _currentLevelInstance = instance;
        if (Level* level = instance->GetComponent<Level>()) {
            // Without a Level component the count stays 0 and the start stays at the origin.
            _collectablesLeft = level->CollectableCount;
            if (level->LevelStartPoint)
                start = level->LevelStartPoint->Position();
        }
    }
    if (_holeC)
        _holeC->TeleportToPosition(start);

    EventManager::DoFireUpdateBoosterCamScale(Profile::CurrentBoosterLevel_Get(BoosterType::Size),
                                              false);
    EventManager::DoFireUpdateGameplayCamScaleEvent(0, false);
}

// The score arrives with the power bonus already added by FallenDetector, so it is summed
// unchanged.
void LevelController::CollectedCollectable(CollectableType type, float baseScoreToAdd) {
    if (!_currentLevelData || !_collectedCollectablesAndCount)
        return;  // nothing loaded yet
    _collectablesLeft -= 1;
    _currentScore += baseScoreToAdd;
    (*_collectedCollectablesAndCount)[type] += 1;

    // Clearing the level sets the completion flag whatever the score, and returns before the hole
    // can grow.
    if (_collectablesLeft <= 0) {
        Engine::Debug::Log(kTargetCompletedLine);
        _didCompleteLevelTarget = true;
        if (_collectableHandler)
            _collectableHandler->OnCollectablesCleared();
        return;
    }
    if (_currentScore >= _currentLevelData->TargetScore) {
        Engine::Debug::Log(kTargetCompletedLine);
        _didCompleteLevelTarget = true;
    }

    // Past the last threshold there is no next size, and the bar is left as it is.
    if (_currentHoleLevel >= static_cast<int>(_holeSizeData.size()))
        return;
    const HoleSizeThreshold& next = _holeSizeData[_currentHoleLevel];
    float fill = 0.f;
    if (_currentHoleLevel == 0) {
        fill = _currentScore / next.ScoreThreshold;
    } else {
        const HoleSizeThreshold& passed = _holeSizeData[_currentHoleLevel - 1];
        // Measures progress between two thresholds: with 100 passed, 300 next and a score of 150,
        // the fill is 50 / 200 = 0.25.
        fill =
            (_currentScore - passed.ScoreThreshold) / (next.ScoreThreshold - passed.ScoreThreshold);
    }
    SetBarFill(fill);
    // At most one size step is taken per collected prop; if the score has passed two thresholds,
    // the second step follows with the next prop.
    if (_currentScore >= next.ScoreThreshold) {
        SetBarFill(0.f);
        if (PlaySound)
            PlaySound(SoundType::Booster_Power);
        EventManager::DoFireHoleSizeUpdateEvent(next.SizeIncreaseAfterThreshold, false);
        // Raised before the camera event, which carries the new hole level, but after the size
        // event, which still reads the threshold just passed.
        _currentHoleLevel += 1;
        EventManager::DoFireUpdateGameplayCamScaleEvent(_currentHoleLevel, true);
    }
}

void LevelController::LogBossSpawn(int level) {
    if (level != 0)
        AnalyticsManager::LogBossSpawned(level);
    else
        AnalyticsManager::LogTutorialBossSpawned();
}

// The level is hidden on every call, before the check that lets the outcome be recorded once;
// LoadLevel opens that check again.
void LevelController::StartMonsterSeq() {
    if (Engine::GameObject* instance = _currentLevelInstance.Get())
        instance->SetActive(false);
    // One outcome per attempt: a second start of the boss fight must not advance the level again
    // or count a second failed attempt.
    if (!_currentLevelData || _outcomeRecorded)
        return;
    _outcomeRecorded = true;

    // Read once before SetLevel, so the analytics name the level just played and not the following
    // one.
    const int level = Profile::Level();
    const float target = _currentLevelData->TargetScore;
    if (_currentScore >= target) {
        AnalyticsManager::GameLevelCompleted(level, _hasRevivedOnTimeUp ? 1 : 0,
                                             Profile::AttemptsCount_Get(level));
        LogBossSpawn(level);
        Profile::SetLevel(level + 1);
    } else {
        Profile::AttemptsCount_Update(level);
        const float ratio = target != 0.f ? _currentScore / target * 100.f : 0.f;
        // Truncated, not rounded: 30 of 80 points is 37.5 and is reported as 37. The finite test
        // comes first because converting NaN or infinity to int is undefined.
        const int percent = std::isfinite(ratio) ? static_cast<int>(std::trunc(ratio)) : 0;
        AnalyticsManager::GameLevelFailed(level, _hasRevivedOnTimeUp ? 1 : 0, percent);
        LogBossSpawn(level);
    }
}

}  // namespace Gulpa
