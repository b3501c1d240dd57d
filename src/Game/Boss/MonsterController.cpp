/*
 * Links the hub's sequence events to the boss stage and turns the attempt's counts into configured
 * shooters. The start event first runs the shooter setup, then shows the panel; the completed
 * event hides it. The setup keeps the counts in a member that placement and bullet numbers read
 * back, so it must be filled before either runs. Booster visibility is decided separately, from
 * the saved level, its attempts and a stored tutorial flag.
 */
#include "Game/Boss/MonsterController.h"

#include <algorithm>
#include <string>

#include "Engine/Log/Debug.h"
#include "Engine/UI/RectTransform.h"
#include "Game/Boss/ProjectileTemplate.h"
#include "Game/Boss/ShooterIcon.h"
#include "Game/Boss/ShooterRef.h"
#include "Game/Data/Profile.h"
#include "Kit/Database/DatabaseManager.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

using ZarnKit::Database::DatabaseManager;
using ZarnKit::Events::Action;
using ZarnKit::Events::EventManager;

void MonsterController::OnEnable() {
    // The shooters must exist before the boss sequence is shown.
    EventManager::OnStartMonsterSequence += Action<>(this, &MonsterController::ParceDictionary);
    EventManager::OnStartMonsterSequence += Action<>(this, &MonsterController::EnableBoosSeq);
    EventManager::OnCompletedMonsterSequence += Action<>(this, &MonsterController::DisableBoosSeq);
    EventManager::OnGameLoadingComplete += Action<>(this, &MonsterController::EnableAllBoosters);
}

// Mirrors the subscriptions in OnEnable one for one; a handler left behind would still refer to
// this component after it goes.
void MonsterController::OnDisable() {
    EventManager::OnStartMonsterSequence -= Action<>(this, &MonsterController::ParceDictionary);
    EventManager::OnStartMonsterSequence -= Action<>(this, &MonsterController::EnableBoosSeq);
    EventManager::OnCompletedMonsterSequence -= Action<>(this, &MonsterController::DisableBoosSeq);
    EventManager::OnGameLoadingComplete -= Action<>(this, &MonsterController::EnableAllBoosters);
}

void MonsterController::ParceDictionary() {
    itemsCollectedDictionary = EventManager::DoFireGetCollectedDataEvent();
    if (!itemsCollectedDictionary)
        return;  // nobody counts: no shooters, a zero-bullet fight
    int index = 0;
    for (const auto& [type, count] : *itemsCollectedDictionary) {
        Engine::GameObject* object = Engine::Instantiate(shooterPrefab, parentObject);
        PlaceShooter(*object, index++);
        ShooterRef& shooter = *object->GetComponent<ShooterRef>();
        SetShooterBtn(type, shooter);
        SetShooterFromSO(type, shooter);
        SetShooterNumer(type, shooter);
        // The flag is shared by all instances and cleared in FireHandAnim::OnDisable, so a shooter
        // gets the hand only while no other one has it.
        if (!isShowingHand) {
            shooter.handTutorail->SetActive(true);
            isShowingHand = true;
        }
    }
}

void MonsterController::EnableBoosSeq() {
    bossPanel->SetActive(true);
    for (Engine::GameObject* booster : {timeBooster, sizeBooster, powerBooster, tempTimeBooster,
                                        tempMagnetBooster, tempSpeedBooster})
        booster->SetActive(false);
}

void MonsterController::DisableBoosSeq() {
    bossPanel->SetActive(false);
}

void MonsterController::EnableAllBoosters() {
    const int level = Profile::Level();
    if (level != 0) {
        Engine::Debug::Log("A");
        for (Engine::GameObject* booster : {timeBooster, sizeBooster, powerBooster})
            booster->SetActive(true);
    }
    if (level <= 0)
        return;  // the tutorial level offers no boosters
    // A level already attempted unlocks the temporary boosters. The stored flag goes to 1 here, so
    // the check further down passes in the same call and the buttons appear along with the
    // tutorial.
    if (Profile::AttemptsCount_Get(level) > 0) {
        Engine::Debug::Log("C P1");
        if (DatabaseManager::GetInt(kHasShownTempBoosterTutorialKey, 0) == 0) {
            Engine::Debug::Log("C P2");
            DatabaseManager::SetInt(kHasShownTempBoosterTutorialKey, 1);
            Tut_TempBooster->SetActive(true);
        }
    }
    // Once the flag is stored, later levels pass this even with no attempts yet.
    if (DatabaseManager::GetInt(kHasShownTempBoosterTutorialKey, 0) == 1) {
        Engine::Debug::Log("C P3");
        for (Engine::GameObject* booster : {tempTimeBooster, tempMagnetBooster, tempSpeedBooster})
            booster->SetActive(true);
    }
}

// Copies the kind's table row onto the shooter. A missing row also skips the picture; a row
// without a model keeps only the template's projectile.
void MonsterController::SetShooterFromSO(CollectableType type, ShooterRef& shooter) {
    const Shooter_Data* row = shooterData ? shooterData->Find(type) : nullptr;
    if (!row)
        return;  // the loader has reported the missing row; the template's values stay
    shooter.shooterImage->SetColor(row->sprite.Background);
    if (shooter.shooterGlyph) {
        shooter.shooterGlyph->SetText(row->sprite.Glyph);
        shooter.shooterGlyph->SetColor(row->sprite.Colour);
    }
    if (row->model)
        shooter.bulletModel = ProjectileTemplate(row->model);
    shooter.bulletDamage = row->Damage;
    shooter.fireRate = row->fireRate;
    shooter.burstRate = row->burstRate;
    // Drawn last, because a finished picture hides the glyph that was filled in above.
    DrawKindPicture(type, shooter);
}

// The kind's own picture, drawn from its collectable's primitives on the button's plate,
// replaces the glyph; without the collectable catalogue the glyph stays.
void MonsterController::DrawKindPicture(CollectableType type, ShooterRef& shooter) const {
    const CollectableTemplate* model = collectables ? collectables->Find(type) : nullptr;
    if (!shooter.shooterIcon || !model || model->Skins.empty())
        return;
    Engine::GameObject& icon = shooter.shooterIcon->GetGameObject();
    // The picture fits inside the round plate.
    const Engine::Vector2 size = 0.7f * icon.GetComponent<Engine::RectTransform>()->SizeDelta();
    // DrawPrimitiveIcon returns false before creating anything, so on failure plate and glyph stay
    // as they were.
    if (!DrawPrimitiveIcon(*shooter.shooterIcon, model->Skins.front().Parts, size))
        return;
    if (auto* plate = icon.GetComponent<Engine::Image>())
        plate->SetEnabled(true);
    if (shooter.shooterGlyph)
        shooter.shooterGlyph->GetGameObject().SetActive(false);
}

void MonsterController::SetShooterNumer(CollectableType type, ShooterRef& shooter) {
    const int count = itemsCollectedDictionary->GetValueOrDefault(type, 0);
    shooter.ShowCount(count);
    shooter.totalBullets = count;
}

void MonsterController::SetShooterBtn(CollectableType type, ShooterRef& shooter) {
    shooter.btnFireType = type;
}

// Rows of buttons from the bottom of the fire panel, each row centred.
void MonsterController::PlaceShooter(Engine::GameObject& shooter, int index) const {
    auto* rect = shooter.GetComponent<Engine::RectTransform>();
    if (!rect)
        return;
    // Without counts the grid is treated as holding a single button, which puts index 0 at x = 0.
    const int total =
        itemsCollectedDictionary ? static_cast<int>(itemsCollectedDictionary->size()) : 1;
    const int row = index / kShootersPerRow;
    // The last row may be partly filled. With 8 kinds, row 0 holds min(6, 8) = 6 and row 1 holds
    // min(6, 8 - 6) = 2.
    const int inRow = std::min(kShootersPerRow, total - row * kShootersPerRow);
    const int column = index % kShootersPerRow;
    // Columns spread evenly about x = 0. For index 7 of 8, column 1 of 2 gives (1 - 0.5) * 170 =
    // 85, and row 1 puts it at y = 170.
    const float x =
        (static_cast<float>(column) - 0.5f * static_cast<float>(inRow - 1)) * kShooterSpacing;
    rect->SetAnchoredPosition({x, static_cast<float>(row) * kShooterSpacing});
}

}  // namespace Gulpa
