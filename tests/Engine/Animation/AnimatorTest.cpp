/*
 * Tests the Animator as a state machine driven by triggers, parameters and game time, and the
 * reading of its controller from JSON. Most cases share a small boss controller: a test sets
 * triggers or parameters, steps the world, and reads the current state, since transitions are
 * taken during a step and not inside the setters. A trigger lives until a transition consumes it,
 * it is reset, or the object is disabled, while bools and floats keep their values. The JSON cases
 * need no world and check both a full controller and the messages for faulty ones.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Engine/Animation/Animator.h"
#include "Engine/WorldFixture.h"

using namespace Engine;

namespace {

// The boss: lands (a one-shot 1 s motion), then idles until told to walk; death and attack from
// anywhere.
std::shared_ptr<AnimatorController> BossController() {
    // No default is named, so the first state added, Fly, is where the animator starts. Landing is
    // left when its motion ends, without a trigger. Death and Attack have no way out of their own
    // and are left only through the any-state transitions.
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Fly")
        .AddState("Landing", 1.f, false)
        .AddState("Idle")
        .AddState("Walking", 0.8f)
        .AddState("Death", 2.f, false)
        .AddState("Attack", 1.5f, false);
    c->AddTransition("Fly", "Landing", "TrLanding")
        .AddExitTransition("Landing", "Idle")
        .AddTransition("Idle", "Walking", "TrWalking")
        .AddAnyStateTransition("Death", "TrDeath")
        .AddAnyStateTransition("Attack", "TrAttack");
    return c;
}

class AnimatorTest : public EngineTest::WorldTest {
protected:
    // The base fixture supplies the world that the boss object is created in.
    AnimatorTest() {
        animator = GameObject::Create("boss")->AddComponent<Animator>();
        animator->SetController(BossController());
    }
    Animator* animator = nullptr;
};

// Shows that the animator evaluates its transitions after the Update calls of a frame. The setter
// acts in frame 2, so the first step leaves Fly alone and the second one already ends in Landing;
// evaluated earlier in the frame, the change would show one step late.
TEST_F(AnimatorTest, TriggerSetInAnUpdateActsInTheSameFrame) {
    struct Setter : Component {
        Animator* Target = nullptr;
        void Update() override {
            if (Time::FrameCount() == 2)
                Target->SetTrigger("TrLanding");
        }
    };
    // Added after the animator's object, yet the transition still happens in its frame.
    GameObject::Create("setter")->AddComponent<Setter>()->Target = animator;
    EXPECT_EQ(animator->CurrentStateName(), "Fly");
    world.Step();
    EXPECT_EQ(animator->CurrentStateName(), "Fly");
    world.Step();
    EXPECT_EQ(animator->CurrentStateName(), "Landing");
    EXPECT_FALSE(animator->IsTriggerSet("TrLanding")) << "consumed";
}

TEST_F(AnimatorTest, ExitTransitionFollowsTheMotionsLengthInGameTime) {
    animator->SetTrigger("TrLanding");
    world.Step();
    ASSERT_TRUE(animator->IsInState("Landing"));
    // At half speed, 1.9 s of running give 0.95 s of motion, still short of Landing's 1 s. The
    // further 0.2 s add 0.1 and bring it to 1.05, so the exit transition fires. The time in the
    // state starts afresh on entering Idle instead of going on from Landing's.
    Time::SetTimeScale(0.5f);
    world.RunFor(1.9);  // 0.95 s of game time
    EXPECT_TRUE(animator->IsInState("Landing"));
    EXPECT_NEAR(animator->NormalizedTime(), 0.95f, 0.02f);
    world.RunFor(0.2);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_LT(animator->TimeInState(), 0.05f);
}

TEST_F(AnimatorTest, TriggerNoTransitionTakesStaysSetUntilOneDoesOrItIsReset) {
    animator->SetTrigger("TrWalking");  // no transition from Fly takes it
    world.RunFrames(3);
    EXPECT_TRUE(animator->IsTriggerSet("TrWalking"));
    animator->SetTrigger("TrLanding");
    // Long enough for the 1 s landing and the frames around it. Idle is passed through without a
    // new trigger, because the one set back in Fly is still waiting.
    world.RunFor(1.1);
    EXPECT_TRUE(animator->IsInState("Walking")) << "the old trigger fires once Idle is reached";

    // Play jumps to the state without needing a transition. The trigger is then set and reset
    // before a step, so the animator never gets to act on it.
    animator->Play("Idle");
    animator->SetTrigger("TrWalking");
    animator->ResetTrigger("TrWalking");
    world.Step();
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndMayReenterTheirState) {
    // Both triggers could fire from Fly. The any-state transition is taken although the other was
    // set first, and only the trigger it uses is consumed.
    animator->SetTrigger("TrLanding");
    animator->SetTrigger("TrDeath");
    world.Step();
    EXPECT_TRUE(animator->IsInState("Death"));
    EXPECT_TRUE(animator->IsTriggerSet("TrLanding"));
    // The state name is the same before and after re-entering Death, so the entry counter and the
    // restarted time are what show it.
    const auto entries = animator->StateEntries();
    world.RunFor(0.5);
    animator->SetTrigger("TrDeath");
    world.Step();
    EXPECT_EQ(animator->StateEntries(), entries + 1);
    EXPECT_LT(animator->TimeInState(), 0.05f) << "started again";
}

TEST_F(AnimatorTest, ParameterConditionsAndSelfTransitionOption) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle").AddState("Warning");
    AnimatorTransition toWarning;
    // Both conditions have to hold. With left at 10 the bool alone changes nothing; at 4, below
    // the limit of 5, the transition is taken.
    toWarning.From = "Idle";
    toWarning.To = "Warning";
    toWarning.Conditions = {{AnimatorConditionMode::IsTrue, "late", 0.f},
                            {AnimatorConditionMode::Less, "left", 5.f}};
    c->AddTransition(toWarning);
    AnimatorTransition toIdle;
    // Without a From state this applies from anywhere, Idle included. Its condition is a bool,
    // which is not consumed like a trigger and stays true frame after frame, so without the option
    // below Idle would be entered again on each of the five frames.
    toIdle.To = "Idle";
    toIdle.Conditions = {{AnimatorConditionMode::IsFalse, "late", 0.f}};
    toIdle.CanTransitionToSelf = false;
    c->AddTransition(toIdle);
    animator->SetController(c);
    std::vector<std::string> entered;
    animator->OnStateEntered().AddListener([&](const std::string& s) { entered.push_back(s); });

    animator->SetFloat("left", 10.f);
    animator->SetBool("late", true);
    world.Step();
    EXPECT_TRUE(animator->IsInState("Idle"));
    animator->SetFloat("left", 4.f);
    world.Step();
    EXPECT_TRUE(animator->IsInState("Warning"));
    animator->SetBool("late", false);
    world.RunFrames(5);
    EXPECT_EQ(entered, (std::vector<std::string>{"Warning", "Idle"})) << "Idle is not re-entered";
}

TEST_F(AnimatorTest, DisablingReturnsToTheDefaultStateAndDropsTriggers) {
    animator->SetTrigger("TrLanding");
    world.Step();
    // Set but not yet acted on when the object is switched off. Had the trigger survived, the
    // any-state transition would put the animator in Attack at the next step instead of leaving it
    // in Fly.
    animator->SetTrigger("TrAttack");
    animator->SetBool("kept", true);
    animator->GetGameObject().SetActive(false);
    animator->GetGameObject().SetActive(true);
    world.Step();
    EXPECT_TRUE(animator->IsInState("Fly"));
    EXPECT_TRUE(animator->GetBool("kept"));
}

TEST(AnimatorControllerJsonTest, ReadsStatesAndTransitions) {
    const auto json = nlohmann::json::parse(R"({
        "default": "Idle",
        "states": [{"name": "Warning", "length": 0.5}, {"name": "Idle", "loop": true}],
        "transitions": [{"from": "*", "to": "Idle", "trigger": "Idle"},
                        {"from": "Idle", "to": "Warning", "trigger": "Warning"},
                        {"from": "Warning", "to": "Idle", "exitTime": 2,
                         "conditions": [{"bool": "calm", "value": true},
                                        {"float": "left", "greater": 5}]}]})");
    std::string error;
    const auto c = AnimatorController::FromJson(json, error);
    ASSERT_TRUE(c) << error;
    // The named default wins over the order of the list, where Warning comes first.
    EXPECT_EQ(c->DefaultState(), "Idle");
    ASSERT_EQ(c->Transitions().size(), 3u);
    // A source state of "*" is stored as an empty name, the same form as a transition built in
    // code without a From.
    EXPECT_TRUE(c->Transitions()[0].From.empty());
    const AnimatorTransition& back = c->Transitions()[2];
    EXPECT_EQ(back.ExitTime, 2.f);
    ASSERT_EQ(back.Conditions.size(), 2u);
    EXPECT_EQ(back.Conditions[1].Mode, AnimatorConditionMode::Greater);
    EXPECT_EQ(c->FindState("Warning")->Length, 0.5f);
}

TEST(AnimatorControllerJsonTest, FaultsAreNamed) {
    struct Case {
        const char* Json;
        const char* Expected;
    } cases[] = {
        {R"([])", "not an object"},
        {R"({"states": 3})", "'states' must be an array"},
        {R"({"states": [{"length": 1}]})", "states[0]: needs a 'name'"},
        {R"({"states": [{"name": "A", "length": "x"}]})", "states[0]: 'length' has the wrong type"},
        {R"({"states": [{"name": "A"}], "default": "B"})", "default state 'B' does not exist"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "C", "trigger": "t"}]})",
         "transition 0: state 'C' does not exist"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "A"}]})", "needs a condition"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "conditions": [{"float": "f"}]}]})",
         "conditions[0]: a float condition needs"},
    };
    // The texts are valid JSON, since parse would throw otherwise, so the fault is found by
    // FromJson itself. Only a fragment of the message is compared, which leaves the wording around
    // it free to change.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AnimatorController::FromJson(nlohmann::json::parse(c.Json), error)) << c.Json;
        EXPECT_NE(error.find(c.Expected), std::string::npos) << error;
    }
}

}  // namespace
