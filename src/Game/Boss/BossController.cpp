/*
 * Runs one boss fight from activation to the event that closes it. Enabling sets the health from
 * the target score and starts the landing; the first press starts the walk, and then an ending is
 * chosen from the win status, the bullets left and how far the boss got. Endings come from damage,
 * the final trigger or the walk's completion, with loopCheckisDead and loopCheck as latches
 * against repeats. Animations and the end of the fight are requested through flags, which Update
 * acts on in a later pass. OnDisable puts the state back for the next fight.
 */
#include "Game/Boss/BossController.h"

#include <string>

#include "Analytics/AnalyticsManager.h"
#include "Engine/Log/Debug.h"
#include "Engine/Tween/Tweens.h"
#include "Game/Boss/BossAnimPanel.h"
#include "Game/Boss/FireButtonController.h"
#include "Game/Boss/HealthBar.h"
#include "Game/Boss/MonsterController.h"
#include "Game/Boss/ShootAllTrigger.h"
#include "Game/Boss/ShooterRef.h"
#include "Game/Data/Profile.h"
#include "Kit/Events/EventManager.h"
#include "Platform/Haptics/Haptics.h"

namespace Gulpa {

using ZarnKit::Events::Action;
using ZarnKit::Events::EventManager;

namespace {

constexpr float kBossKillDelay = 1.f;     // real time after the trigger, won level
constexpr float kBossAttackDelay = 1.5f;  // real time after the trigger, lost level
constexpr float kRetreatSeconds = 2.f;
constexpr float kZeroBulletAttackSeconds = 0.8f;
constexpr float kHoleReachedAttackSeconds = 0.5f;
constexpr float kAttackSeconds = 1.f;
constexpr float kLostRunSeconds = 2.f;  // to the walk's end once every bullet is spent
// Both bar values lie below zero, so once one is set, ApplyHealthDamage's test for a bar above
// zero keeps later hits from writing to it.
constexpr float kKillBarValue = -100.f;
constexpr float kAllFiredBarValue = -10.f;

}  // namespace

std::string_view ToString(BossEnding ending) {
    switch (ending) {
        case BossEnding::None:
            return "none";
        case BossEnding::KilledAllFired:
            return "killed_all_fired";
        case BossEnding::KilledAtTrigger:
            return "killed_at_trigger";
        case BossEnding::AttackAllFired:
            return "attack_all_fired";
        case BossEnding::AttackAtTrigger:
            return "attack_at_trigger";
        case BossEnding::AttackAtHole:
            return "attack_at_hole";
        case BossEnding::AttackNoBullets:
            return "attack_no_bullets";
    }
    return "none";
}

// The trigger, first-click and hand flags are statics of other classes, so they would carry over
// into the next fight if left set. OnDisable clears the first two as well, but not isShowingHand.
void BossController::ResetFightState() {
    bossCurrentPos = Engine::Vector3(0.f);
    zeroBulletCase = false;
    ShootAllTrigger::reachedTrigger = false;
    FireButtonController::firstClick = false;
    MonsterController::isShowingHand = false;
}

// ---- lifecycle ----------------------------------------------------------------------------------

void BossController::OnEnable() {
    _lastEnding = BossEnding::None;
    endBossPhase = false;
    loopCheck = false;
    // The level's target score becomes the boss's health, cut to a whole number, and the bar's
    // maximum is set from it before damage is listened to.
    bossHealth = static_cast<int>(EventManager::DoFireTargetScoreEvent());
    healthBar->SetMaxHealth(bossHealth);
    EventManager::OnApplyDamage += Action<int>(this, &BossController::ApplyHealthDamage);
    EventManager::OnFirstClick += Action<>(this, &BossController::StartBossCoroutine);
    StartRoutine(Landing());
    Engine::Debug::Log("Initialize Boss Health: " + std::to_string(bossHealth));
    EventManager::OnBossReached += Action<>(this, &BossController::ShootAllBullets);
    // Both all-bullets-fired endings switch the trigger off, so each fight turns it on again.
    TriggerPoint->SetActive(true);
}

void BossController::OnDisable() {
    EventManager::OnApplyDamage -= Action<int>(this, &BossController::ApplyHealthDamage);
    EventManager::OnFirstClick -= Action<>(this, &BossController::StartBossCoroutine);
    EventManager::OnBossReached -= Action<>(this, &BossController::ShootAllBullets);
    isLanding = iswalking = isDead = isAttacking = false;
    GetTransform().SetPosition(bossStartPos);
    _hasLoggedBossKillEvent = false;
    loopCheckisDead = false;
    allBullets = false;
    endBossPhase = false;
    FireButtonController::firstClick = false;
    ShootAllTrigger::reachedTrigger = false;
    // A fight without bullets shortens the walk; restoring the duration and the flag keeps that
    // from reaching the next fight.
    walkDuration = kWalkSeconds;
    zeroBulletCase = false;
    if (WinStatus()) {
        Engine::Debug::Log("Reset All Levels");
        Profile::ResetBoosterLevels();
    }
}

void BossController::Update() {
    PlayRequestedAnimation();
    bossCurrentPos = bossTargetPos->Position();
    if (endBossPhase) {
        endBossPhase = false;
        EndBossPhase();
        return;  // the fight is over; hiding the root has reset the boss
    }
    // reachedTrigger may stay set for many frames; loopCheck makes the choice between kill and
    // attack happen once per fight.
    if (!loopCheck && ShootAllTrigger::reachedTrigger) {
        loopCheck = true;
        if (WinStatus())
            Boss_Kill();
        else
            Boos_Attack();
    }
}

Engine::Routine BossController::Landing() {
    EventManager::DoFireOnOnBossLandingEvent();
    isLanding = true;
    co_await Engine::WaitForSeconds(kLandingSeconds);
    BossAnimPanel->ShowTapToFire();
    FireHolder->SetActive(true);
    // Counted in the same step that shows the holder, so the walk time is settled before the first
    // press starts Walk. Shooters with 12 and 0 bullets give 12 and keep the normal walk; a sum of
    // 0 selects the fast one.
    int bullets = 0;
    Engine::Transform& holder = FireHolder->GetTransform();
    for (std::size_t i = 0; i < holder.ChildCount(); ++i) {
        Engine::GameObject& child = holder.GetChild(i).GetGameObject();
        Engine::Debug::Log("Names of child: " + child.Name());
        if (const ShooterRef* shooter = child.GetComponent<ShooterRef>())
            bullets += shooter->totalBullets;
    }
    if (bullets == 0) {
        walkDuration = kZeroBulletWalkSeconds;
        zeroBulletCase = true;
        Engine::Debug::Log("Walk Fast Case / Zero Bullet Case");
    }
}

// ---- animation ----------------------------------------------------------------------------------

void BossController::PlayRequestedAnimation() {
    // The order is a priority: when two requests stand in one frame the earlier branch wins, and
    // SetAnimationTrigger drops the other by clearing all four flags.
    if (isLanding) {
        SetAnimationTrigger(kTrLanding);
    } else if (iswalking) {
        SetAnimationTrigger(kTrWalking);
    } else if (isDead) {
        SetAnimationTrigger(kTrDeath);
        ReportKill();
    } else if (isAttacking) {
        SetAnimationTrigger(kTrAttack);
    }
}

void BossController::SetAnimationTrigger(const char* trigger) {
    animator->SetTrigger(trigger);
    isLanding = iswalking = isDead = isAttacking = false;
}

// Level 6 in the profile logs boss 5, while level 1 means the tutorial fight. The latch holds
// until OnDisable, so a second death request adds no second event.
void BossController::ReportKill() {
    if (_hasLoggedBossKillEvent)
        return;
    _hasLoggedBossKillEvent = true;
    // The level was advanced when the fight started.
    if (Profile::Level() == 1)
        AnalyticsManager::LogTutorialBossKilled();
    else
        AnalyticsManager::LogBossKilled(Profile::Level() - 1);
}

// ---- the walk -----------------------------------------------------------------------------------

void BossController::StartBossCoroutine() {
    StartRoutine(Walk());
}

Engine::Routine BossController::Walk() {
    iswalking = true;
    MoveBossToHole();
    co_await Engine::WaitForSeconds(walkDuration);
}

void BossController::MoveBossToHole() {
    auto walk =
        Engine::Tweens::Move(GetTransform(), kWalkEnd, walkDuration).SetEase(Engine::Ease::Linear);
    if (zeroBulletCase) {
        walk.OnComplete([this] {
            Begin(BossEnding::AttackNoBullets);
            Attack(kZeroBulletAttackSeconds);
        });
        // Timed from the start of the walk, not its end, so kEndingSeconds has to cover both the
        // fast walk and the 0.8 second attack.
        AfterRealSeconds(kEndingSeconds, &BossController::RequestEnd);
        return;
    }
    // Neither finished nor at the final trigger in time: the hole is reached.
    walk.OnComplete([this] { BulletsFinishLooseCase(); });
}

// ---- endings ------------------------------------------------------------------------------------

void BossController::BulletsFinishLooseCase() {
    Begin(BossEnding::AttackAtHole);
    loopCheckisDead = true;
    ShowAllCountersZero();
    StartRoutine(AttackNextFrame(kHoleReachedAttackSeconds));
    AfterRealSeconds(kEndingSeconds, &BossController::RequestEnd);
}

Engine::Routine BossController::AttackNextFrame(float seconds) {
    co_await Engine::WaitForNextFrame();
    Attack(seconds);
}

void BossController::Boos_Attack() {
    Begin(BossEnding::AttackAtTrigger);
    loopCheckisDead = true;
    ShowAllCountersZero();
    // The walk is not stopped during these 1.5 seconds; Attack does that and then takes 1 second,
    // so the hit lands about 2.5 seconds after the trigger.
    Engine::Tweens::DelayedCall(kBossAttackDelay, [this] {
        Attack(kAttackSeconds);
    }).SetTarget(static_cast<const Engine::Object*>(this));
    AfterRealSeconds(kEndingSeconds, &BossController::RequestEnd);
}

// No separate end timer is needed: Retreat requests the end itself, about 3 seconds after the
// trigger (1 of delay, 2 of retreat).
void BossController::Boss_Kill() {
    Begin(BossEnding::KilledAtTrigger);
    loopCheckisDead = true;
    ShowAllCountersZero();
    Engine::Tweens::DelayedCall(kBossKillDelay, [this] {
        healthBar->SetValue(kKillBarValue);
        KillTweens();
        isDead = true;
        Retreat(true);
    }).SetTarget(static_cast<const Engine::Object*>(this));
}

void BossController::ShootAllBullets() {
    Engine::Debug::Log("All Bullets Fired");
    EventManager::DoFireOnShootAllBulletsEvent();
}

// bossHealth may fall below zero, as in 5 - 8 = -3, and does not decide the fight: the ending
// waits for an empty bullet count and then asks WinStatus.
void BossController::ApplyHealthDamage(int damage) {
    bossHealth -= damage;
    if (healthBar->Value() > 0.f)
        healthBar->SetHealth(bossHealth);
    if (BulletsLeft() == 0)
        allBullets = true;
    CheckIsDead();
}

void BossController::CheckIsDead() {
    if (allBullets && !loopCheckisDead) {
        if (WinStatus())
            WonWithAllBulletsFired();
        else
            LostWithAllBulletsFired();
    }
    // A requested end is about to destroy the shooters, so hiding their buttons is left out.
    if (!endBossPhase)
        HideEmptyShooters();
}

void BossController::WonWithAllBulletsFired() {
    Begin(BossEnding::KilledAllFired);
    Engine::Debug::Log("Heath Zero Case Shoooting ");
    healthBar->SetValue(kAllFiredBarValue);
    ShowAllCountersZero();
    // With the trigger off, the retreating boss cannot start a second ending there.
    TriggerPoint->SetActive(false);
    loopCheckisDead = true;
    isDead = true;
    KillTweens();
    Retreat(false);
}

void BossController::LostWithAllBulletsFired() {
    Begin(BossEnding::AttackAllFired);
    loopCheckisDead = true;
    TriggerPoint->SetActive(false);
    Engine::Tweens::Move(GetTransform(), kWalkEnd, kLostRunSeconds)
        .SetEase(Engine::Ease::InSine)
        .OnComplete([this] { Attack(kAttackSeconds); });
    // Counts from the last hit, beside the move: 2 seconds of run and 1 of attack bring the boss
    // to its goal after about 3.
    Engine::Tweens::DelayedCall(kEndingSeconds, [this] {
        FireHolder->SetActive(false);
        endBossPhase = true;
    }).SetTarget(static_cast<const Engine::Object*>(this));
}

void BossController::EndBossPhase() {
    Engine::Transform& holder = FireHolder->GetTransform();
    // Shooters left in the holder would be counted by Landing in the next fight. The index loop
    // relies on Destroy keeping the child list unchanged until it is done.
    for (std::size_t i = 0; i < holder.ChildCount(); ++i)
        Engine::Destroy(&holder.GetChild(i).GetGameObject());
    FireHolder->SetActive(false);
    endBossPhase = false;
    // Comes last, because a listener may hide the boss and so run OnDisable.
    EventManager::DoFireCompletedMonsterSequenceEvent();
}

// ---- moves --------------------------------------------------------------------------------------

void BossController::Attack(float seconds) {
    // Stops the walk or run first, so two moves do not drive the same position.
    KillTweens();
    isAttacking = true;
    Engine::Tweens::Move(GetTransform(), bossEndPos, seconds)
        .SetEase(Engine::Ease::InSine)
        .OnComplete([this] {
            Platform::Haptics::Play(Platform::HapticPreset::Failure);
            KillTweens();
            // The end is not requested here; each losing ending has its own timer for it.
            FireHolder->SetActive(false);
        });
}

// Backwards out of the arena; a death by the final trigger also drops the bar once more.
void BossController::Retreat(bool atTrigger) {
    // Relative to where the boss stands now, since a death can come at different points of the
    // walk.
    const Engine::Vector3 from = GetTransform().Position();
    Engine::Tweens::Move(GetTransform(), from + Engine::Vector3(0.f, 0.f, kDeathRetreatZ),
                         kRetreatSeconds)
        .SetEase(Engine::Ease::Linear)
        .OnComplete([this, atTrigger] {
            if (atTrigger)
                healthBar->SetValue(kKillBarValue);
            KillTweens();
            FireHolder->SetActive(false);
            endBossPhase = true;
        });
}

void BossController::AfterRealSeconds(float seconds, void (BossController::*step)()) {
    // The target is this component, not the transform that KillTweens names, so stopping a move
    // leaves the timer running.
    Engine::Tweens::DelayedCall(seconds, [this, step] {
        (this->*step)();
    }).SetTarget(static_cast<const Engine::Object*>(this));
}

void BossController::KillTweens() {
    Engine::Tweens::Kill(GetTransform());
}

// Changes the labels alone; totalBullets keeps its value, so BulletsLeft is unaffected.
void BossController::ShowAllCountersZero() {
    Engine::Transform& holder = FireHolder->GetTransform();
    for (std::size_t i = 0; i < holder.ChildCount(); ++i)
        if (ShooterRef* shooter = holder.GetChild(i).GetGameObject().GetComponent<ShooterRef>())
            shooter->bulletNumber->SetText("0");
}

// Hides the button alone; the spent shooter stays in the holder until EndBossPhase destroys it.
void BossController::HideEmptyShooters() {
    Engine::Transform& holder = FireHolder->GetTransform();
    for (std::size_t i = 0; i < holder.ChildCount(); ++i)
        if (ShooterRef* shooter = holder.GetChild(i).GetGameObject().GetComponent<ShooterRef>())
            if (shooter->totalBullets <= 0)
                shooter->shootBtn->GetGameObject().SetActive(false);
}

int BossController::BulletsLeft() const {
    int bullets = 0;
    Engine::Transform& holder = FireHolder->GetTransform();
    for (std::size_t i = 0; i < holder.ChildCount(); ++i)
        if (const ShooterRef* shooter =
                holder.GetChild(i).GetGameObject().GetComponent<ShooterRef>())
            bullets += shooter->totalBullets;
    return bullets;
}

bool BossController::WinStatus() {
    return EventManager::DoFireGetLevelWinStatusEvent();
}

}  // namespace Gulpa
