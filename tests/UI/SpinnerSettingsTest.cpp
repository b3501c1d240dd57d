// The multiplier dial's designer data: the built-in asset is sound, and every fault is reported
// once with the file and field and falls back so that the dial still gives a multiplier.
#include <gtest/gtest.h>

#include "Engine/Resources/Resources.h"
#include "UI/MultiplierSpinnerView.h"
#include "UI/PanelTestSupport.h"
#include "UI/SpinnerSettings.h"

namespace {

// Each faulty JSON text is written to a temporary assets folder, read back through
// ReadSpinnerSettings and judged by the inherited problem log. The settings that come back are
// then applied to a real spinner view, so a fallback passes only if the dial still yields the
// expected multiplier. One spinner serves a whole test, with each case's settings applied over
// those of the case before.
class SpinnerSettingsTest : public PanelTest::PanelWorldTest {
protected:
    SpinnerSettingsTest() {
        spinner =
            Engine::GameObject::Create("Spinner")->AddComponent<Gulpa::MultiplierSpinnerView>();
    }
    // The multiplier at the top of the swing (r = 90) with these settings.
    int MultiplierAtTheTop(const Gulpa::SpinnerSettings& settings) {
        // The settings have to be applied before CheckZone, and the multiplier is read after it.
        // With boundaries 360, 300, 240, 170 the angle 270 lies between 300 and 240, the second
        // zone, so the second multiplier is expected.
        settings.ApplyTo(*spinner);
        spinner->CheckZone(270.f);
        return spinner->CurrentMultiplier();
    }

    Gulpa::MultiplierSpinnerView* spinner = nullptr;
};

TEST_F(SpinnerSettingsTest, BuiltInAssetCoversTheSwingWithoutComplaint) {
    const Gulpa::SpinnerSettings settings = Gulpa::ReadSpinnerSettings();
    EXPECT_TRUE(log.Problems().empty());
    // Neighbouring boundaries enclose one zone, so three multipliers need four boundaries.
    EXPECT_EQ(settings.SpinZones.size(), settings.Multipliers.size() + 1);
    EXPECT_GT(settings.SpinDuration, 0.f);
    EXPECT_EQ(MultiplierAtTheTop(settings), 5);
}

TEST_F(SpinnerSettingsTest, FaultsAreReportedOnceWithFileAndFieldAndFallBack) {
    struct Case {
        const char* Name;
        const char* Json;
        const char* Field;  // named in the one problem line; nullptr: none expected
        std::size_t Zones;
        int TopMultiplier;
        float Duration;
    };
    // A rejected boundary list comes back empty and the dial then gives the last multiplier, 3 for
    // [2, 4, 3]. Too few multipliers leave the zones alone: [2] gives 2, an empty list gives 1.
    // Boundaries 180 to 0 are reported but kept; 270 lies outside them, so the last multiplier is
    // expected again.
    const Case cases[] = {
        {"sound",
         R"({"SpinDuration": 2, "SpinZones": [360, 300, 240, 170], "Multipliers": [2, 4, 3]})",
         nullptr, 4, 4, 2.f},
        {"rising", R"({"SpinZones": [360, 300, 320, 170], "Multipliers": [2, 4, 3]})",
         "/SpinZones/2", 0, 3, 3.f},
        {"one boundary", R"({"SpinZones": [360], "Multipliers": [2, 4]})", "/SpinZones", 0, 4, 3.f},
        {"short multipliers", R"({"SpinZones": [360, 300, 240, 170], "Multipliers": [2]})",
         "/Multipliers", 4, 2, 3.f},
        {"no multipliers", R"({"SpinZones": [360, 300, 240, 170], "Multipliers": []})",
         "/Multipliers", 4, 1, 3.f},
        {"half the dial", R"({"SpinZones": [180, 120, 60, 0], "Multipliers": [2, 4, 3]})",
         "/SpinZones", 4, 3, 3.f},
        {"not a number", R"({"SpinZones": [360, "x", 170], "Multipliers": [2, 3]})", "/SpinZones/1",
         0, 3, 3.f},
        {"zero duration", R"({"SpinDuration": 0, "SpinZones": [360, 170], "Multipliers": [2]})",
         "/SpinDuration", 2, 2, 3.f},
    };
    GameTest::TempFolder assets;
    Engine::Resources::SetRoot(assets.Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        log.Clear();
        assets.Write("Assets/Dial.json", c.Json);
        const Gulpa::SpinnerSettings settings = Gulpa::ReadSpinnerSettings("Assets/Dial");
        if (c.Field) {
            // A fatal check, because the message below indexes the first problem.
            ASSERT_EQ(log.Problems().size(), 1u);
            EXPECT_TRUE(log.HasProblem({"Assets/Dial.json", c.Field})) << log.Problems()[0];
        } else {
            EXPECT_TRUE(log.Problems().empty());
        }
        EXPECT_EQ(settings.SpinZones.size(), c.Zones);
        EXPECT_EQ(MultiplierAtTheTop(settings), c.TopMultiplier);
        EXPECT_FLOAT_EQ(settings.SpinDuration, c.Duration);
    }

    log.Clear();
    const Gulpa::SpinnerSettings missing = Gulpa::ReadSpinnerSettings("Assets/Missing");
    EXPECT_TRUE(log.HasProblem({"Assets/Missing"}));
    EXPECT_EQ(MultiplierAtTheTop(missing), 1);
    // The root was set through a static call and would otherwise outlast this test's temporary
    // folder.
    Engine::Resources::Reset();
}

}  // namespace
