/*
 * Checks how level content turns into a template and the template into live objects. A test
 * describes a level, builds its template against a catalogue of collectables, instantiates it and
 * inspects the Level component on the root and the holders below it. Content problems show up in
 * the log while the template is built, so tests read the log before or after instantiating
 * depending on which stage they check. The last two tests run the same path over the levels that
 * ship with the game.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Engine/Physics/Layers.h"
#include "Game/Data/GameContent.h"
#include "Game/Data/Profile.h"
#include "Game/Hole/HoleTestSupport.h"
#include "Game/Hole/Level/Collectable.h"
#include "Game/Hole/Level/Level.h"
#include "Game/Hole/Level/LevelContentBuilder.h"
#include "Kit/Database/DatabaseManager.h"

using Gulpa::CollectableHolder;
using Gulpa::CollectableType;
using Gulpa::LevelContent;
using Gulpa::LevelContentBuilder;

namespace {

class LevelContentBuilderTest : public HoleTest::HoleWorldTest {
protected:
    // A ground of 10 x 10 centred on the origin: a point is on it while x and z stay within -5 to
    // 5. The tests for bad content rely on these bounds.
    static std::shared_ptr<LevelContent> Square(std::string name) {
        auto level = std::make_shared<LevelContent>();
        level->Name = std::move(name);
        level->Outline = {{-5.f, -5.f}, {5.f, -5.f}, {5.f, 5.f}, {-5.f, 5.f}};
        return level;
    }
    // The holders come back in the order of the level's Props, and the tests index them that way.
    // A prop the builder skipped leaves no gap, so later ones move up.
    static std::vector<CollectableHolder*> Props(Engine::GameObject* root) {
        return root->GetComponentsInChildren<CollectableHolder>(true);
    }
};

// Covers the whole path for good content. The three kinds are chosen because each gets a different
// collider: a box for the gun, a capsule for the bullet and a compound for the mine.
TEST_F(LevelContentBuilderTest, BuildsEveryPropFromItsTemplateRestingOnAKinematicBody) {
    auto level = Square("Level_T");
    level->LevelStartPoint = Engine::Vector3(1.f, 0.f, -2.f);
    level->Props = {{CollectableType::Gun, {1.f, 0.f, 1.f}, 90.f, -1},
                    {CollectableType::Bullet, {-2.f, 0.f, 0.f}, 0.f, -1},
                    {CollectableType::Mine, {0.f, 0.f, 3.f}, 0.f, 1}};
    const Engine::Template t =
        LevelContentBuilder::BuildLevelTemplate(level, HoleTest::SmallCatalog());
    Floor();
    Engine::GameObject* root = Engine::Instantiate(t);
    // Read after instantiating, so it covers problems from building the template as well as from
    // creating the objects.
    EXPECT_TRUE(log.Problems().empty());

    auto* component = root->GetComponent<Gulpa::Level>();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->CollectableCount, 3);
    ASSERT_NE(component->LevelStartPoint, nullptr);
    EXPECT_EQ(component->LevelStartPoint->Position(), Engine::Vector3(1.f, 0.f, -2.f));
    EXPECT_EQ(component->Content, level);

    const auto props = Props(root);
    ASSERT_EQ(props.size(), 3u);
    struct Expected {
        CollectableType Kind;
        float Score;
        bool Box, Capsule, Compound;
    };
    // In the same order as level->Props, since the loop below pairs the two by index.
    const Expected expected[] = {{CollectableType::Gun, 10.f, true, false, false},
                                 {CollectableType::Bullet, 1.f, false, true, false},
                                 {CollectableType::Mine, 5.f, false, false, true}};
    for (std::size_t i = 0; i < props.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(props[i]->Type, expected[i].Kind);
        // The holder is the prop's root and carries type and skins; its first child is the body
        // with layer, collider, score and rigidbody. Physics moves the child, so positions over
        // time are read there and not on the holder.
        Engine::GameObject& body = props[i]->GetTransform().GetChild(0).GetGameObject();
        EXPECT_EQ(body.Layer(), Engine::Layers::NameToLayer("Collectable"));
        ASSERT_NE(body.GetComponent<Gulpa::Collectable>(), nullptr);
        EXPECT_FLOAT_EQ(body.GetComponent<Gulpa::Collectable>()->Score, expected[i].Score);
        EXPECT_EQ(body.GetComponent<Engine::BoxCollider>() != nullptr, expected[i].Box);
        EXPECT_EQ(body.GetComponent<Engine::CapsuleCollider>() != nullptr, expected[i].Capsule);
        EXPECT_EQ(body.GetComponent<Engine::CompoundCollider>() != nullptr, expected[i].Compound);
        ASSERT_NE(body.GetComponent<Engine::Rigidbody>(), nullptr);
        EXPECT_TRUE(body.GetComponent<Engine::Rigidbody>()->IsKinematic());
        // Must hold before the second skin is indexed in the next statement.
        ASSERT_EQ(props[i]->CollectableSkins.size(), 2u);
        const auto* shape = props[i]->CollectableSkins[1]->GetComponent<Gulpa::PropShape>();
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->Template->Kind, expected[i].Kind);
        EXPECT_EQ(shape->Skin->Name, "Gold");
    }
    EXPECT_NEAR(props[0]->GetTransform().EulerAngles().y, 90.f, 1e-3f);
    EXPECT_EQ(props[2]->FixedSkin, 1);

    // Kinematic props stay where the level put them, even with gravity and a floor below.
    const Engine::Vector3 before = props[0]->GetTransform().GetChild(0).Position();
    RunSeconds(1.0);
    EXPECT_EQ(props[0]->GetTransform().GetChild(0).Position(), before);
}

// A scaled prop is more of the same thing; loose props lie under physics from the start, so the
// top of a stack comes down when the prop below it goes.
TEST_F(LevelContentBuilderTest, ScaledPropsGrowInScoreAndLoosePropsStackAndTopple) {
    // Score and mass follow the cube of the scale: at scale 2 the gun's 10 points become 10 * 2 *
    // 2 * 2 = 80 and its mass 8. Only the props marked Loose start out non-kinematic.
    auto level = Square("Level_S");
    Gulpa::LevelProp giant{CollectableType::Gun, {-3.f, 0.f, 0.f}, 0.f, -1};
    giant.Scale = 2.f;
    Gulpa::LevelProp bottom{CollectableType::Gun, {2.f, 0.f, 0.f}, 0.f, -1};
    bottom.Loose = true;
    Gulpa::LevelProp top = bottom;
    // Starting 0.01 above the lower box keeps the two from overlapping at the start; the top then
    // sinks to about 0.4.
    top.Position.y = 0.41f;  // the gun's box is 0.4 high
    level->Props = {giant, bottom, top};
    Floor();
    Engine::GameObject* root = Engine::Instantiate(
        LevelContentBuilder::BuildLevelTemplate(level, HoleTest::SmallCatalog()));
    const auto props = Props(root);
    ASSERT_EQ(props.size(), 3u);
    // Looks the body up anew on each call, so index 1 must not be used once that prop has been
    // destroyed.
    auto body = [&](std::size_t i) -> Engine::GameObject& {
        return props[i]->GetTransform().GetChild(0).GetGameObject();
    };
    EXPECT_EQ(props[0]->GetTransform().LocalScale(), Engine::Vector3(2.f));
    EXPECT_FLOAT_EQ(body(0).GetComponent<Gulpa::Collectable>()->Score, 80.f);
    EXPECT_FLOAT_EQ(body(0).GetComponent<Engine::Rigidbody>()->Mass(), 8.f);
    EXPECT_TRUE(body(0).GetComponent<Engine::Rigidbody>()->IsKinematic());
    EXPECT_FALSE(body(1).GetComponent<Engine::Rigidbody>()->IsKinematic());
    EXPECT_FALSE(body(2).GetComponent<Engine::Rigidbody>()->IsKinematic());

    RunSeconds(1.0);  // the stack settles and stands
    EXPECT_NEAR(body(2).GetTransform().Position().y, 0.4f, 0.05f);
    // Destroying the holder takes its child body along, which removes the support under the top
    // prop. That one then drops from 0.4 to the floor at 0.
    Engine::DestroyImmediate(&props[1]->GetGameObject());
    RunSeconds(1.0);
    EXPECT_NEAR(body(2).GetTransform().Position().y, 0.f, 0.05f);
}

// One bad prop must not cost the rest of the level: of five props the gun at index 0 and the
// bullet at index 4 survive. The messages number props by their place in level->Props, not by
// their place among the survivors, so a level's author can find the entry.
TEST_F(LevelContentBuilderTest, BadContentIsReportedNamingLevelAndPropAndSkipped) {
    auto catalog = HoleTest::SmallCatalog();
    // Emptying the collider parts leaves the Mine template itself in place, so this prop fails for
    // another reason than the Nuke, which has no template at all.
    catalog->Templates[CollectableType::Mine].Collider.Parts.clear();  // no collider left
    auto level = Square("Level_Bad");
    level->LevelStartPoint = Engine::Vector3(9.f, 0.f, 0.f);  // off the 10 x 10 ground
    level->Props = {{CollectableType::Gun, {0.f, 0.f, 0.f}, 0.f, -1},
                    {CollectableType::Mine, {1.f, 0.f, 1.f}, 0.f, -1},
                    {CollectableType::Nuke, {2.f, 0.f, 1.f}, 0.f, -1},    // no template
                    {CollectableType::Bullet, {0.f, 0.f, 7.f}, 0.f, -1},  // off the ground
                    {CollectableType::Bullet, {1.f, 0.f, 2.f}, 0.f, -1}};
    const Engine::Template t = LevelContentBuilder::BuildLevelTemplate(level, catalog);

    EXPECT_TRUE(log.HasProblem({"Level_Bad", "start point", "off the ground"}));
    EXPECT_TRUE(log.HasProblem({"Level_Bad", "prop 1 (Mine)", "collider"}));
    EXPECT_TRUE(log.HasProblem({"Level_Bad", "prop 2 (Nuke)", "template"}));
    EXPECT_TRUE(log.HasProblem({"Level_Bad", "prop 3 (Bullet)", "off the ground"}));
    // The exact total shows that each fault is reported once and that the two good props raise
    // nothing.
    EXPECT_EQ(log.Problems().size(), 4u);

    // Checked once: instantiating twice reports nothing more.
    log.Clear();
    for (int i = 0; i < 2; ++i) {
        Engine::GameObject* root = Engine::Instantiate(t);
        auto* component = root->GetComponent<Gulpa::Level>();
        // A start point off the ground is dropped, not moved to the nearest valid place.
        EXPECT_EQ(component->LevelStartPoint, nullptr);
        EXPECT_EQ(component->CollectableCount, 2);  // what can actually be swallowed
        const auto props = Props(root);
        ASSERT_EQ(props.size(), 2u);
        EXPECT_EQ(props[0]->Type, CollectableType::Gun);
        EXPECT_EQ(props[1]->Type, CollectableType::Bullet);
        world.Step();
    }
    EXPECT_TRUE(log.Problems().empty());
}

// Without an outline no prop can be on the ground, so even a valid gun is left out. The root and
// its Level component still exist, which lets callers instantiate the template as usual.
TEST_F(LevelContentBuilderTest, AGroundWithoutOutlineYieldsAnEmptyLevel) {
    auto level = std::make_shared<LevelContent>();
    level->Name = "Level_NoGround";
    level->Props = {{CollectableType::Gun, {0.f, 0.f, 0.f}, 0.f, -1}};
    const Engine::Template t =
        LevelContentBuilder::BuildLevelTemplate(level, HoleTest::SmallCatalog());
    EXPECT_TRUE(log.HasProblem({"Level_NoGround", "outline"}));
    Engine::GameObject* root = Engine::Instantiate(t);
    EXPECT_EQ(root->GetComponent<Gulpa::Level>()->CollectableCount, 0);
    EXPECT_TRUE(Props(root).empty());
}

// A fixed skin of 0 or more wins over the stored one; -1 leaves the choice to the stored level.
// The catalogue has two skins, so a stored 2 or 7 is out of range and shows none, reported as -1.
// The last case, fixed 0 over stored 1, shows that 0 counts as a real choice.
TEST_F(LevelContentBuilderTest, TheStoredSkinLevelOrTheFixedSkinPicksTheLook) {
    struct Case {
        int Stored;
        int Fixed;
        int Shown;
    };
    const Case cases[] = {{0, -1, 0}, {1, -1, 1}, {2, -1, -1}, {7, -1, -1}, {0, 1, 1}, {1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.Stored << " fixed " << c.Fixed);
        // Has to be stored before the prop is created and stepped, as the look is settled by then.
        ZarnKit::Database::DatabaseManager::SetInt(
            Gulpa::Profile::CollectableSkinKey(CollectableType::Gun), c.Stored);
        auto level = Square("Level_Skins");
        level->Props = {{CollectableType::Gun, {0.f, 0.f, 0.f}, 0.f, c.Fixed}};
        Engine::GameObject* root = Engine::Instantiate(
            LevelContentBuilder::BuildLevelTemplate(level, HoleTest::SmallCatalog()));
        world.Step();
        CollectableHolder* holder = Props(root).at(0);
        EXPECT_EQ(holder->ShownSkin(), c.Shown);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(holder->CollectableSkins[i]->ActiveSelf(), i == c.Shown);
        Engine::Destroy(root);
        world.Step();
    }
}

// Guards the shipped data: each level must build without a message and lose no prop, which the two
// counts below would reveal.
TEST_F(LevelContentBuilderTest, EveryBuiltInLevelBuildsWithoutProblems) {
    ZarnKit::Configurations::Configs::LoadConfigs();
    const auto& levels = ZarnKit::Configurations::Configs::GulpaGameConfigs->LevelData;
    ASSERT_TRUE(Gulpa::GameContent::LoadAll(levels));
    ASSERT_FALSE(levels.empty());
    // Drops whatever loading the configuration and content has logged, so that only the builder's
    // own messages are judged.
    log.Clear();
    const auto templates =
        LevelContentBuilder::BuildLevelTemplates(levels, Gulpa::GameContent::Collectables());
    EXPECT_TRUE(log.Problems().empty()) << log.Problems().front();
    // Templates and levels are paired by index below, so their numbers have to agree first.
    ASSERT_EQ(templates.size(), levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(levels[i].Name);
        Engine::GameObject* root = Engine::Instantiate(templates[i]);
        EXPECT_EQ(root->GetComponent<Gulpa::Level>()->CollectableCount,
                  levels[i].CollectableCount());
        EXPECT_EQ(Props(root).size(), levels[i].Props.size());
        Engine::DestroyImmediate(root);
    }
}

// The stacks, walls and pyramids of the real levels stand on the ground as the level loads them
// and wait for the hole: a stack that falls apart by itself was badly built.
TEST_F(LevelContentBuilderTest, EveryBuiltInStackStandsUntilTheHoleComes) {
    ZarnKit::Configurations::Configs::LoadConfigs();
    const auto& levels = ZarnKit::Configurations::Configs::GulpaGameConfigs->LevelData;
    ASSERT_TRUE(Gulpa::GameContent::LoadAll(levels));
    // Centred half a unit down and one unit high, so its top lies at y = 0, where the props stand.
    Box("Ground", {0.f, -0.5f, 0.f}, {100.f, 1.f, 100.f}, EngineTest::Body::None);
    int stacks = 0;
    for (const LevelContent& content : levels) {
        const bool loose = std::any_of(content.Props.begin(), content.Props.end(),
                                       [](const Gulpa::LevelProp& p) { return p.Loose; });
        if (!loose)
            continue;
        // Counts levels that hold loose props, not single stacks.
        ++stacks;
        SCOPED_TRACE(content.Name);
        // The builder takes shared ownership of the content, so it gets a copy of this list
        // element.
        Engine::GameObject* root = Engine::Instantiate(LevelContentBuilder::BuildLevelTemplate(
            std::make_shared<LevelContent>(content), Gulpa::GameContent::Collectables()));
        const auto props = Props(root);
        // Equal sizes mean that no prop was skipped, which makes props[i] the object built from
        // content.Props[i].
        ASSERT_EQ(props.size(), content.Props.size());
        RunSeconds(2.0);
        for (std::size_t i = 0; i < props.size(); ++i) {
            if (!content.Props[i].Loose)
                continue;
            const Engine::Vector3 now = props[i]->GetTransform().GetChild(0).Position();
            EXPECT_LT(glm::distance(now, content.Props[i].Position), 0.2f)  // settling is fine
                << "prop " << i << " (" << Gulpa::ToString(content.Props[i].Kind) << ")";
        }
        Engine::DestroyImmediate(root);
    }
    // Without this the test would pass even if no level had a loose prop and the loop had checked
    // nothing.
    EXPECT_GE(stacks, 10);
}

}  // namespace
