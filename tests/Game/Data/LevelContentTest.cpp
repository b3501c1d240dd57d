/*
 * Loads small JSON levels from a temporary asset folder and checks the level that comes back
 * together with what the log reports. The fixture points the resource root at that folder, and
 * Load writes the text and reads it back through the normal asset name. A fault in a prop or
 * layout costs at most that item and is reported by its path, while an unusable outline, a missing
 * file or broken JSON yields no level. The last test checks polygon helpers directly, without
 * files.
 */
#include <gtest/gtest.h>

#include <string>

#include "Game/Data/Geometry.h"
#include "Game/Data/LevelContent.h"
#include "Game/GameTestSupport.h"

using Gulpa::CollectableType;
using Gulpa::LoadLevelContent;

namespace {

class LevelContentTest : public GameTest::GameDataTest {
protected:
    // By now the base constructor has reset the resource root and the folder exists, so this root
    // holds until the base destructor resets it.
    LevelContentTest() { Engine::Resources::SetRoot(assets.Path()); }

    std::optional<Gulpa::LevelContent> Load(const std::string& json) {
        // Each call overwrites the same file, so tests that load in a loop rely on the loader
        // reading it afresh. The stream is closed when Write returns, so the text is complete on
        // disk.
        assets.Write("Levels/Fixture.json", json);
        return LoadLevelContent("Levels/Fixture");
    }

    GameTest::TempFolder assets;
};

// Counter-clockwise ground from -4 to 4 on both axes; the cases below choose points against these
// bounds. It is a bare member, so callers add the surrounding braces.
constexpr const char* kSquare = R"("Outline": [[-4,-4],[4,-4],[4,4],[-4,4]])";

TEST_F(LevelContentTest, ReadsOutlineStartPointAndProps) {
    const auto level = Load(std::string("{") + kSquare + R"(, "Name": "Square",
        "LevelStartPoint": [0, 0, -3], "GroundColor": "#FF0000",
        "Props": [{"Kind": "Nuke", "Position": [1, 0, 2], "Rotation": 90, "Skin": 1},
                  {"Kind": "Bullet", "Position": [-1, 0.5, 0]}]})");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->Name, "Square");
    EXPECT_EQ(level->File, "Levels/Fixture.json");
    EXPECT_EQ(level->Outline.size(), 4u);
    EXPECT_EQ(level->LevelStartPoint, Engine::Vector3(0, 0, -3));
    EXPECT_EQ(level->GroundColor, (Engine::Color{1.f, 0.f, 0.f, 1.f}));
    ASSERT_EQ(level->CollectableCount(), 2);
    EXPECT_EQ(level->Props[0].Kind, CollectableType::Nuke);
    EXPECT_FLOAT_EQ(level->Props[0].Rotation, 90.f);
    EXPECT_EQ(level->Props[0].Skin, 1);
    EXPECT_EQ(level->Props[1].Skin, -1);
    EXPECT_TRUE(log.Problems().empty());
}

TEST_F(LevelContentTest, ABadPropIsReportedByPathAndSkipped) {
    struct Case {
        const char* Prop;
        const char* Expected;
    };
    // The bad prop sits at index 1 between two good ones, so a count of 2 shows that reading
    // continued past it. [9,0,0] fails because x is beyond 4, and [0,-1,0] because the height is
    // negative.
    const std::vector<Case> cases = {
        {R"({"Kind": "Bazooka", "Position": [0,0,0]})", "/Props/1/Kind"},
        {R"({"Kind": 3, "Position": [0,0,0]})", "/Props/1/Kind"},
        {R"({"Position": [0,0,0]})", "/Props/1/Kind: missing"},
        {R"({"Kind": "Gun", "Position": [0,0]})", "/Props/1/Position: expected a vector"},
        {R"({"Kind": "Gun", "Position": [9,0,0]})",
         "/Props/1/Position: expected a point on the ground"},
        {R"({"Kind": "Gun", "Position": [0,-1,0]})", "/Props/1/Position: expected a height"},
        {R"("Gun")", "/Props/1: expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Prop);
        // The first two cases expect the same path, so an uncleared report from the first would
        // satisfy the second.
        log.Clear();
        const auto level = Load(std::string("{") + kSquare + R"(, "Props": [
            {"Kind": "Gun", "Position": [1,0,1]}, )" +
                                c.Prop + R"(,
            {"Kind": "Mine", "Position": [2,0,2]}]})");
        ASSERT_TRUE(level);
        EXPECT_EQ(level->CollectableCount(), 2);
        EXPECT_TRUE(log.HasProblem({"Levels/Fixture.json", c.Expected}));
    }
}

// Layouts place their props where their modifier would arrange them; the arranged props follow
// the free ones and keep their own values.
TEST_F(LevelContentTest, LayoutsArrangeTheirPropsAsTheirModifierWould) {
    // Four props on the circle are 360 / 4 = 90 degrees apart, starting at +z and turning towards
    // +x. The first array adds 1 to x and 0.5 to z per prop. With FromCenter the position is the
    // middle of the row: three props 2 apart span 4, so x runs from 1 - 2 = -1 to 3.
    const auto level = Load(std::string("{") + kSquare + R"(,
        "Props": [{"Kind": "Nuke", "Position": [0, 0, 0], "Scale": 0.5}],
        "Layouts": [
          {"Mod": "CircleMod", "Position": [0, 0, 0], "Radius": 2, "AngleOffset": 0,
           "Props": [{"Kind": "Mine"}, {"Kind": "Mine"}, {"Kind": "Mine", "Loose": true},
                     {"Kind": "Mine", "Rotation": 45}]},
          {"Mod": "ArrayMod", "Position": [-2, 0.5, -3], "Offset": [1, 0.5],
           "Props": [{"Kind": "Gun"}, {"Kind": "Gun"}, {"Kind": "Gun"}]},
          {"Mod": "ArrayMod", "Position": [1, 0, 3], "Offset": [2, 0], "FromCenter": true,
           "Props": [{"Kind": "C4"}, {"Kind": "C4"}, {"Kind": "C4", "Scale": 2}]}]})");
    ASSERT_TRUE(level);
    EXPECT_TRUE(log.Problems().empty()) << log.Problems().front();
    ASSERT_EQ(level->CollectableCount(), 11);
    EXPECT_EQ(level->Props[0].Kind, CollectableType::Nuke);
    EXPECT_FLOAT_EQ(level->Props[0].Scale, 0.5f);
    const Engine::Vector3 expected[] = {{0, 0, 2},    {2, 0, 0},      {0, 0, -2},  {-2, 0, 0},
                                        {-2, .5, -3}, {-1, .5, -2.5}, {0, .5, -2}, {-1, 0, 3},
                                        {1, 0, 3},    {3, 0, 3}};
    // Index i + 1 passes over the free prop. The tolerance absorbs rounding in the circle's sine
    // and cosine.
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const Engine::Vector3 p = level->Props[i + 1].Position;
        EXPECT_NEAR(p.x, expected[i].x, 1e-5f);
        EXPECT_NEAR(p.y, expected[i].y, 1e-5f);
        EXPECT_NEAR(p.z, expected[i].z, 1e-5f);
    }
    EXPECT_TRUE(level->Props[3].Loose);
    EXPECT_FALSE(level->Props[2].Loose);
    EXPECT_FLOAT_EQ(level->Props[4].Rotation, 45.f);
    EXPECT_EQ(level->Props[5].Kind, CollectableType::Gun);
    EXPECT_FLOAT_EQ(level->Props[10].Scale, 2.f);
}

TEST_F(LevelContentTest, ABadLayoutIsReportedByPathAndSkippedAlone) {
    struct Case {
        const char* Layout;
        const char* Expected;
        int Props;  // props of the level read: one free prop and what the layout kept
    };
    // A bad Mod, a missing Position or a layout that is no object loses the whole layout, but a
    // missing Offset or a Scale of 0 is reported and the prop stays. With centre z 2 and radius 3
    // the two props land at z 5, off the ground, and z -1, so one is kept and the total is 2.
    const std::vector<Case> cases = {
        {R"({"Mod": "SpiralMod", "Position": [0,0,0], "Props": [{"Kind": "Gun"}]})",
         "/Layouts/0/Mod: expected \"ArrayMod\" or \"CircleMod\"", 1},
        {R"({"Mod": "CircleMod", "Props": [{"Kind": "Gun"}]})", "/Layouts/0/Position: missing", 1},
        {R"({"Mod": "ArrayMod", "Position": [0,0,0], "Props": [{"Kind": "Gun"}]})",
         "/Layouts/0/Offset: missing", 2},
        {R"({"Mod": "CircleMod", "Position": [0,0,0], "Radius": 3,
             "Props": [{"Kind": "Gun"}, {"Kind": "Gun"}]})",
         "", 3},
        {R"({"Mod": "CircleMod", "Position": [0,0,2], "Radius": 3,
             "Props": [{"Kind": "Gun"}, {"Kind": "Gun"}]})",
         "/Layouts/0/Props/0: expected a point on the ground", 2},
        {R"({"Mod": "CircleMod", "Position": [0,0,0], "Radius": 1,
             "Props": [{"Kind": "Gun", "Position": [1,0,1]}, {"Kind": "Laser"}]})",
         "/Layouts/0/Props/0", 2},
        {R"({"Mod": "CircleMod", "Position": [0,0,0], "Radius": 1,
             "Props": [{"Kind": "Gun", "Scale": 0}]})",
         "/Layouts/0/Props/0/Scale", 2},
        {R"([1, 2])", "/Layouts/0: expected an object", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Layout);
        log.Clear();
        const auto level = Load(std::string("{") + kSquare +
                                R"(, "Props": [{"Kind": "Gun", "Position": [1,0,1]}],
                                "Layouts": [)" +
                                c.Layout + "]}");
        ASSERT_TRUE(level);
        EXPECT_EQ(level->CollectableCount(), c.Props);
        // A case without expected text demands a log free of problems, so a needless warning about
        // the absent AngleOffset would fail it.
        if (*c.Expected)
            EXPECT_TRUE(log.HasProblem({"Levels/Fixture.json", c.Expected}));
        else
            EXPECT_TRUE(log.Problems().empty());
    }
}

TEST_F(LevelContentTest, OutlineFaults) {
    // Clockwise: turned round with a warning.
    auto level = Load(R"({"Outline": [[-4,-4],[-4,4],[4,4],[4,-4]], "Props": []})");
    ASSERT_TRUE(level);
    // Counter-clockwise points give a positive area, so this shows the outline was really
    // reversed, not just reported.
    EXPECT_GT(Gulpa::Geometry::SignedArea2(level->Outline), 0.f);
    EXPECT_TRUE(log.HasProblem({"/Outline", "clockwise"}));

    struct Case {
        const char* Outline;
        const char* Expected;
    };
    // None of these encloses a usable ground, so no level is returned. In the first, the edges
    // (-4,-4)-(4,4) and (4,-4)-(-4,4) meet at the origin.
    const std::vector<Case> unusable = {
        {R"([[-4,-4],[4,4],[4,-4],[-4,4]])", "edges cross"},
        {R"([[0,0],[1,1]])", "at least 3 points"},
        {R"([[0,0],[1,1],[2,2]])", "on a line"},
        {R"([[0,0],[1,0],"x"])", "/Outline/2"},
        {R"({})", "expected an array"},
    };
    for (const Case& c : unusable) {
        SCOPED_TRACE(c.Outline);
        log.Clear();
        EXPECT_FALSE(Load(std::string(R"({"Outline": )") + c.Outline + R"(, "Props": []})"));
        EXPECT_TRUE(log.HasProblem({"/Outline", c.Expected}));
    }
}

TEST_F(LevelContentTest, AStartPointOffTheGroundIsDropped) {
    const auto level = Load(
        std::string("{") + kSquare +
        R"(, "LevelStartPoint": [0, 0, 12], "Props": [{"Kind": "Gun", "Position": [1,0,1]}]})");
    ASSERT_TRUE(level);
    EXPECT_FALSE(level->LevelStartPoint);
    EXPECT_TRUE(log.HasProblem({"/LevelStartPoint", "origin"}));
}

TEST_F(LevelContentTest, MissingOrBrokenFilesNameTheAsset) {
    EXPECT_FALSE(LoadLevelContent("Levels/Nowhere"));
    EXPECT_TRUE(log.HasProblem({"Levels/Nowhere", "missing"}));
    log.Clear();
    EXPECT_FALSE(Load("{\"Outline\": [[0,0],\n[1,0],"));
    EXPECT_TRUE(log.HasProblem({"Fixture.json:2", "valid JSON"}));
    log.Clear();
    EXPECT_FALSE(Load("[1, 2]"));
    EXPECT_TRUE(log.HasProblem({"Levels/Fixture.json: /: expected an object"}));
}

TEST(GeometryTest, ContainsAndSimplicity) {
    const std::vector<Engine::Vector2> l = {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}};
    EXPECT_TRUE(Gulpa::Geometry::Contains(l, {1, 3}));
    EXPECT_FALSE(Gulpa::Geometry::Contains(l, {3, 3}));  // the cut-out corner
    EXPECT_TRUE(Gulpa::Geometry::IsSimple(l));
    const std::vector<Engine::Vector2> repeated = {{0, 0}, {4, 0}, {4, 0}, {0, 4}};
    // The repeated point makes an edge of zero length, which is enough to fail.
    EXPECT_FALSE(Gulpa::Geometry::IsSimple(repeated));
}

}  // namespace
