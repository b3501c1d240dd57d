// The shooters of the boss fight: firing steps limited by the burst and the bullets left, the
// per-kind reaction to a held button (the SMG waits for the final volley), the final volley's cap
// of 30, the landing of a projectile (impact, damage, removal), the hold-to-fire input with its
// one first press per fight, and the hint hand.
#include <cmath>
#include <string>
#include <vector>

#include "Engine/Core/Template.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Time/Time.h"
#include "Engine/Tween/Tweens.h"
#include "Game/Boss/BossTestSupport.h"
#include "Game/Boss/FireButtonController.h"
#include "Game/Boss/FireVfx.h"
#include "Game/Boss/MonsterController.h"
#include "Game/Boss/ShooterRef.h"
#include "Game/Boss/ShooterTemplate.h"

using Gulpa::CollectableType;
using Gulpa::ShooterRef;

namespace {

constexpr const char* kProjectile = "Projectile";  // the template's fallback projectile

// Creates shooters from the shared template on a real canvas, so the same object can be fired
// directly, through the volley event or through simulated pointer input.
class ShooterTest : public BossTest::BossWorldTest {
protected:
    // Sets a shooter up by hand, with no controller or table involved. The count label is separate
    // from totalBullets, so ShowCount has to be called along with the assignment.
    ShooterRef& Make(CollectableType kind, int bullets, int burst = 1, int damage = 1) {
        Engine::GameObject* object = Engine::Instantiate(Gulpa::ShooterTemplate(), &Canvas());
        auto* shooter = object->GetComponent<ShooterRef>();
        shooter->btnFireType = kind;
        shooter->totalBullets = bullets;
        shooter->ShowCount(bullets);
        shooter->burstRate = burst;
        shooter->bulletDamage = damage;
        return *shooter;
    }
    // Counts projectiles in flight as well as landed ones whose removal has not been requested
    // yet.
    static int Projectiles() { return CountObjectsNamed(kProjectile); }
};

// One firing step: launched is the smaller of burst and bullets, and counter is the label text
// afterwards.
struct BurstCase {
    const char* name;
    int burst;
    int bullets;
    int launched;
    const char* counter;
};

class ShooterBurst : public ShooterTest, public ::testing::WithParamInterface<BurstCase> {};

// With burst 3 and 7 bullets, 3 projectiles leave and the label reads "4"; with 2 bullets only 2
// leave and it reads "0". No frame is stepped, so the launch has to happen inside the call.
TEST_P(ShooterBurst, OneStepLaunchesTheBurstLimitedByTheBulletsLeft) {
    const BurstCase& c = GetParam();
    ShooterRef& shooter = Make(CollectableType::Gun, c.bullets, c.burst);
    shooter.ShootBullets();
    EXPECT_EQ(Projectiles(), c.launched);
    EXPECT_EQ(shooter.totalBullets, c.bullets - c.launched);
    EXPECT_EQ(shooter.bulletNumber->GetText(), c.counter);
    // Holds in every case, including those that end with no bullets left.
    EXPECT_TRUE(shooter.canShootMore);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShooterBurst,
                         ::testing::Values(BurstCase{"FewerLeftThanBurst", 3, 2, 2, "0"},
                                           BurstCase{"MoreLeftThanBurst", 3, 7, 3, "4"},
                                           BurstCase{"ExactlyTheBurst", 2, 2, 2, "0"},
                                           BurstCase{"Empty", 3, 0, 0, "0"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The log line a kind writes when tapped, and whether the tap launches a projectile.
struct TapCase {
    const char* name;
    CollectableType kind;
    const char* line;  // nullptr: no line
    bool fires;
};

class ShooterTap : public ShooterTest, public ::testing::WithParamInterface<TapCase> {};

// Calls the tap handler directly, without pointer input. With 5 bullets and a burst of 1, a firing
// kind launches exactly one projectile.
TEST_P(ShooterTap, KindDecidesTheLineAndWhetherAPressFires) {
    const TapCase& c = GetParam();
    ShooterRef& shooter = Make(c.kind, 5);
    log.Clear();
    shooter.OnTapFireEvent();
    EXPECT_EQ(Projectiles(), c.fires ? 1 : 0);
    std::vector<std::string> expected;
    if (c.line)
        expected.push_back(c.line);
    // Compares the whole list, so a case with a null line also proves that nothing was logged at
    // this level.
    EXPECT_EQ(log.At(Engine::LogLevel::Log), expected);
}

// The value 42 matches no listed kind and reaches the fallback, which writes its own line and
// still fires.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ShooterTap,
    ::testing::Values(TapCase{"Bomb", CollectableType::Bomb, "Bomb case", true},
                      TapCase{"C4", CollectableType::C4, "C4 case", true},
                      TapCase{"GasCan", CollectableType::GasCan, "gascan case", true},
                      TapCase{"Gun", CollectableType::Gun, nullptr, true},
                      TapCase{"Shuriken", CollectableType::Shuriken, nullptr, true},
                      TapCase{"SmgWaitsForTheVolley", CollectableType::SMG, nullptr, false},
                      TapCase{"OutsideTheKinds", static_cast<CollectableType>(42),
                              "default shooter on tap", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The SMG's 45 bullets exceed the cap and the gun's 2 do not, so both sides of the limit are
// covered in one volley.
TEST_F(ShooterTest, FinalVolleyFiresOnePerFrameAtMostThirtyEvenForTheSmg) {
    ShooterRef& smg = Make(CollectableType::SMG, 45);
    ShooterRef& gun = Make(CollectableType::Gun, 2);
    world.Step();  // active and listening
    ZarnKit::Events::EventManager::DoFireOnShootAllBulletsEvent();
    EXPECT_EQ(Projectiles(), 0);  // the first leaves on the next frame
    world.Step();
    // One projectile from each shooter. The SMG's label already shows "0" although its
    // totalBullets stands at the capped 30.
    EXPECT_EQ(Projectiles(), 2);
    EXPECT_EQ(smg.bulletNumber->GetText(), "0");
    EXPECT_EQ(smg.totalBullets, 30);  // not counted down per projectile
    // Ten volley frames by now: 10 from the SMG plus the gun's 2 make 12.
    world.RunFrames(9);
    EXPECT_EQ(Projectiles(), 12);
    // Fifty frames in all, well past the 30 the SMG needs, so both totals have dropped to zero.
    world.RunFrames(40);
    EXPECT_EQ(smg.totalBullets, 0);
    EXPECT_EQ(gun.totalBullets, 0);
    // 30 of the SMG's and 2 of the gun's were launched; all have landed after their flight.
    RunSeconds(1.6);
    // Damage reports are counted instead of objects, because the earliest projectiles have already
    // been removed by this time.
    EXPECT_EQ(recorder.Damage.size(), 32u);
}

TEST_F(ShooterTest, LandedProjectileHitsTheAimPointReportsDamageAndGoesASecondLater) {
    Gulpa::BossController::bossCurrentPos = {5.f, 2.f, 9.f};
    ShooterRef& shooter = Make(CollectableType::Gun, 1, 1, 7);
    const double fired = Now();
    shooter.ShootBullets();
    Engine::GameObject* projectile = nullptr;
    world.ForEachObject([&](Engine::GameObject& o) {
        if (o.Name() == kProjectile)
            projectile = &o;
    });
    ASSERT_NE(projectile, nullptr);
    // A tracked reference that turns false once the object is gone; the raw pointer must not be
    // used after that.
    const Engine::Ref<Engine::GameObject> ref(projectile);
    EXPECT_EQ(projectile->GetTransform().Position(), ShooterRef::kLaunchPoint);
    ASSERT_TRUE(RunUntil([&] { return !recorder.Damage.empty(); }, 5.0));
    EXPECT_EQ(recorder.Damage, std::vector<int>{7});
    // The flight takes 1.5 s; the tolerance is a little more than one 0.02 s frame.
    EXPECT_NEAR(recorder.DamageTimes[0] - fired, 1.5, 0.03);
    const Engine::Vector3 landed = projectile->GetTransform().Position();
    EXPECT_FLOAT_EQ(landed.z, 9.f);
    EXPECT_LE(std::abs(landed.x), 0.9f);  // the boss's x is ignored
    EXPECT_NEAR(landed.y, 2.f, 0.9f);
    auto* vfx = projectile->GetComponent<Gulpa::FireVfx>();
    EXPECT_TRUE(vfx->fireVfxGO->ActiveSelf());
    EXPECT_FALSE(vfx->trail->ActiveSelf());
    EXPECT_FALSE(vfx->model->Enabled());
    // Removal one second later in real time: at half speed the game clock would say 0.5 s.
    Engine::Time::SetTimeScale(0.5f);
    // 0.9 s and then 0.2 s pass, 1.1 s in total, but only 0.55 s of game time at half speed. A
    // removal timed by the game clock would leave the projectile alive at the last check.
    RunSeconds(0.9);
    EXPECT_TRUE(ref);
    RunSeconds(0.2);
    EXPECT_FALSE(ref);
    Engine::Time::SetTimeScale(1.f);
}

TEST_F(ShooterTest, HeldButtonFiresOneStepPerFrameAndTheFirstPressIsAnnouncedOnce) {
    ShooterRef& empty = Make(CollectableType::Bomb, 0);
    ShooterRef& gun = Make(CollectableType::Gun, 10);
    // Both shooters come from the same template, so they are moved apart to keep a press at one
    // button's centre from landing on the other.
    empty.GetComponent<Engine::RectTransform>()->SetAnchoredPosition({-200.f, 300.f});
    gun.GetComponent<Engine::RectTransform>()->SetAnchoredPosition({200.f, 300.f});
    world.Step();

    // Hold only queues the press; the next step applies it, so a frame must run before the checks.
    Hold(*empty.shootBtn);
    world.Step();
    EXPECT_EQ(recorder.FirstClicks, 1);  // even on an empty shooter
    EXPECT_EQ(Projectiles(), 0);
    Lift(*empty.shootBtn);
    world.Step();

    Hold(*gun.shootBtn);
    world.RunFrames(4);
    EXPECT_EQ(recorder.FirstClicks, 1);
    // Four held frames launch four projectiles and leave 10 - 4 = 6; the three frames after the
    // lift change nothing.
    EXPECT_EQ(Projectiles(), 4);
    EXPECT_EQ(gun.totalBullets, 6);
    Lift(*gun.shootBtn);
    world.RunFrames(3);
    EXPECT_EQ(gun.totalBullets, 6);

    // A new fight (the boss clears the flag at its reset) announces its first press again.
    Gulpa::FireButtonController::firstClick = false;
    Hold(*gun.shootBtn);
    world.Step();
    EXPECT_EQ(recorder.FirstClicks, 2);
}

TEST_F(ShooterTest, PressedButtonThatIsNotSelectedDoesNotFire) {
    ShooterRef& gun = Make(CollectableType::Gun, 10);
    world.Step();
    Hold(*gun.shootBtn);
    world.Step();
    EXPECT_EQ(gun.totalBullets, 9);
    // The finger is still down here. Only the selection is taken away, and the count stays at 9.
    Engine::EventSystem::Current()->SetSelectedGameObject(nullptr);
    world.RunFrames(3);
    EXPECT_EQ(gun.totalBullets, 9);
}

TEST_F(ShooterTest, HintHandPulsesUntilTheFirstPressAndThenLetsTheNextFightShowIt) {
    ShooterRef& shooter = Make(CollectableType::Gun, 3);
    // Set by hand, since no MonsterController exists in this test to raise it.
    Gulpa::MonsterController::isShowingHand = true;
    shooter.handTutorail->SetActive(true);
    // 25 frames are half a second, enough for the pulse to have grown the hand above its normal
    // scale.
    world.RunFrames(25);
    Engine::Transform& hand = shooter.handTutorail->GetTransform();
    EXPECT_GT(hand.LocalScale().x, 1.f);
    EXPECT_TRUE(Engine::Tweens::IsTweening(hand));
    Hold(*shooter.shootBtn);
    world.Step();
    EXPECT_FALSE(shooter.handTutorail->ActiveSelf());
    EXPECT_FALSE(Gulpa::MonsterController::isShowingHand);
    // Hiding the hand must also end its tween, not just make it invisible.
    EXPECT_FALSE(Engine::Tweens::IsTweening(hand));
}

TEST_F(ShooterTest, ShooterDestroysItselfWhenThePanelHides) {
    Engine::GameObject* panel = Engine::GameObject::Create("FirePanel", &Canvas());
    panel->AddComponent<Engine::RectTransform>();
    Engine::GameObject* object =
        Engine::Instantiate(Gulpa::ShooterTemplate(), &panel->GetTransform());
    const Engine::Ref<Engine::GameObject> ref(object);
    // Lets the shooter become active and start listening before the panel hides, so the final
    // count says something about its unsubscribing.
    world.Step();
    panel->SetActive(false);
    world.Step();
    EXPECT_FALSE(ref);
    // A shooter that was destroyed without unsubscribing would make this 2.
    EXPECT_EQ(ZarnKit::Events::EventManager::OnShootAllBullets.ActionCount(), 1u);  // the recorder
}

}  // namespace
