/*
 * Runs particle emitters on the fixture's world and checks counts, motion and look after known
 * spans of time. A test fills in Settings, starts the effect with Play or places particles
 * directly with Emit, then advances the world. Births come from a steady rate and from timed
 * bursts, deaths from the 1 s lifetime that Make sets unless a test changes it, so expected counts
 * can be worked out by hand. Playing and alive are separate states: emission can be over while
 * particles still age.
 */
#include <gtest/gtest.h>

#include "Engine/Effects/ParticleEffect.h"
#include "Engine/WorldFixture.h"

using namespace Engine;

namespace {

class ParticleEffectTest : public EngineTest::WorldTest {
protected:
    ParticleEffect* Make(const char* name = "fx") {
        auto* fx = GameObject::Create(name)->AddComponent<ParticleEffect>();
        // At 10 births a second and a fixed life of 1 s, the count settles near 10 x 1 = 10.
        fx->Settings.EmissionRate = 10.f;
        fx->Settings.LifetimeMin = fx->Settings.LifetimeMax = 1.f;
        return fx;
    }
};

TEST_F(ParticleEffectTest, ContinuousEmissionReachesASteadyCountAndRespectsTheCap) {
    ParticleEffect* fx = Make();
    fx->Play();
    EXPECT_TRUE(fx->IsPlaying());
    world.Step();  // the frame of Play: nothing yet
    EXPECT_EQ(fx->ParticleCount(), 0u);
    world.RunFor(0.5);
    EXPECT_EQ(fx->ParticleCount(), 5u);
    world.RunFor(2.0);
    EXPECT_NEAR(static_cast<int>(fx->ParticleCount()), 10, 1) << "born as fast as they die";

    ParticleEffect* capped = Make("capped");
    capped->Settings.MaxParticles = 4;
    capped->Settings.EmissionRate = 100.f;
    capped->Play();
    // The cap is checked after every step, since a brief overshoot would not show in the final
    // count.
    for (int i = 0; i < 50; ++i) {
        world.Step();
        ASSERT_LE(capped->ParticleCount(), 4u);
    }
    EXPECT_EQ(capped->ParticleCount(), 4u);
}

TEST_F(ParticleEffectTest, OneShotBurstEndsEmissionAfterItsDurationAndDiesOut) {
    ParticleEffect* fx = Make();
    fx->Settings.Looping = false;
    fx->Settings.EmissionRate = 0.f;
    fx->Settings.Duration = 0.5f;
    // Each burst is a time in seconds and a count. With the rate at 0, these are the only births:
    // 30 at once and 5 more at 0.3 s.
    fx->Settings.Bursts = {{0.f, 30}, {0.3f, 5}};
    fx->Play();
    world.RunFrames(2);
    EXPECT_EQ(fx->ParticleCount(), 30u);
    world.RunFor(0.3);
    EXPECT_EQ(fx->ParticleCount(), 35u);
    // Now past the 0.5 s duration: emission has ended, but the particles live for 1 s, so the
    // effect is still alive.
    world.RunFor(0.3);
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_TRUE(fx->IsAlive());
    world.RunFor(1.0);
    EXPECT_EQ(fx->ParticleCount(), 0u);
    EXPECT_FALSE(fx->IsAlive());
    // The total counts births, so it stays at 30 + 5 after every particle has died.
    EXPECT_EQ(fx->EmittedTotal(), 35u);
}

TEST_F(ParticleEffectTest, LoopingRepeatsBurstsEachCycle) {
    ParticleEffect* fx = Make();
    fx->Settings.EmissionRate = 0.f;
    fx->Settings.Duration = 0.4f;
    fx->Settings.LifetimeMin = fx->Settings.LifetimeMax = 5.f;
    fx->Settings.Bursts = {{0.1f, 3}};
    fx->Play();
    world.Step();
    world.RunFor(1.0);  // bursts at 0.1, 0.5 and 0.9
    EXPECT_EQ(fx->EmittedTotal(), 9u);
    EXPECT_TRUE(fx->IsPlaying());
}

TEST_F(ParticleEffectTest, SimulationIsTheSameForTheSameSeedAndFollowsGameTime) {
    ParticleEffect* a = Make("a");
    ParticleEffect* b = Make("b");
    for (ParticleEffect* fx : {a, b}) {
        fx->Settings.Gravity = {0.f, -9.8f, 0.f};
        fx->Settings.SpeedMin = 1.f;
        fx->Settings.SpeedMax = 4.f;
        fx->Settings.Seed = 42;
        fx->Play();
    }
    world.RunFor(0.6);
    // Equal counts come first, because the loop compares the two effects index by index.
    ASSERT_EQ(a->ParticleCount(), b->ParticleCount());
    for (std::size_t i = 0; i < a->ParticleCount(); ++i)
        EXPECT_EQ(a->Particles()[i].Position, b->Particles()[i].Position);

    ParticleEffect* other = Make("other");
    other->Settings.Seed = 7;
    other->Settings.SpeedMin = 1.f;
    other->Settings.SpeedMax = 4.f;
    other->Play();
    world.RunFor(0.3);
    EXPECT_NE(other->Particles().front().Velocity, a->Particles().back().Velocity);

    Time::SetTimeScale(0.f);
    world.Step();
    // This is a copy, so the particles are compared with their old positions and not with
    // themselves.
    const auto frozen = a->Particles();
    world.RunFor(1.0);
    ASSERT_EQ(a->ParticleCount(), frozen.size());
    EXPECT_EQ(a->Particles().front().Position, frozen.front().Position);
}

TEST_F(ParticleEffectTest, ParticlesStartAtTheEmitterAndAgeTheirLook) {
    ParticleEffect* fx = Make();
    fx->GetTransform().SetPosition({1.f, 2.f, 3.f});
    fx->Settings.StartColor = {1.f, 0.f, 0.f, 1.f};
    fx->Settings.EndColor = {1.f, 0.f, 0.f, 0.f};
    fx->Settings.EndSizeFactor = 0.f;
    fx->Settings.ConeAngle = 0.f;  // straight up
    fx->Emit(1);
    const Particle& p = fx->Particles().front();
    EXPECT_EQ(p.Position, Vector3(1.f, 2.f, 3.f));
    // Half of the 1 s life: alpha fades from 1 to 0.5 and size shrinks to half. The climb from 2
    // to 2.5 relies on the default speed.
    world.RunFor(0.5);
    const Particle& aged = fx->Particles().front();
    EXPECT_NEAR(aged.Position.y, 2.5f, 1e-3f);
    EXPECT_NEAR(aged.Position.x, 1.f, 1e-4f);
    EXPECT_NEAR(aged.Tint.a, 0.5f, 1e-3f);
    EXPECT_NEAR(aged.Size, aged.StartSize * 0.5f, 1e-4f);
}

TEST_F(ParticleEffectTest, StopKeepsOrClearsTheLiveParticles) {
    ParticleEffect* fx = Make();
    fx->Play();
    world.RunFor(0.5);
    fx->Stop();
    const std::size_t count = fx->ParticleCount();
    // The oldest particle is only about 0.5 s into its 1 s life, so none can die in this step and
    // the count must hold.
    world.Step();
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_EQ(fx->ParticleCount(), count);
    fx->Stop(ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(fx->ParticleCount(), 0u);
}

}  // namespace
