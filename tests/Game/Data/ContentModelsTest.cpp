/*
 * Feeds small hand-written JSON files to the loaders for collectables, shooters and sounds, and
 * checks both what survives and what is reported. A loader given faulty entries still returns its
 * data, with the bad parts dropped or replaced and a log entry naming the path of each fault. The
 * synthesis test at the end needs no files: it builds a clip in code and measures the samples.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Game/Data/CollectableModels.h"
#include "Game/Data/ShooterModels.h"
#include "Game/Data/SoundsData.h"
#include "Game/GameTestSupport.h"

using Gulpa::CollectableType;

namespace {

class ContentModelsTest : public GameTest::GameDataTest {
protected:
    // The folder is a member, so it exists before this body makes it the resource root. Tests
    // write their files into it afterwards, and must do so before they call a loader.
    ContentModelsTest() { Engine::Resources::SetRoot(assets.Path()); }
    GameTest::TempFolder assets;
};

// A valid skin list shared by several templates, so that the only fault in each of them is the one
// being tested.
constexpr const char* kGoodSkin =
    R"([{"Name": "S", "Parts": [{"Shape": "Box", "Size": [1,1,1]}]}])";

// Of the five templates, Mine has no height, Bomb an unknown collider shape, and the last one
// repeats Gun. C4 has faults only inside its collider and skins, so it is kept in reduced form.
TEST_F(ContentModelsTest, BadTemplatesAreReportedByPathAndSkipped) {
    assets.Write("Collectables/C.json", std::string(R"({"Templates": [
        {"Kind": "Gun", "Size": [1,1,1], "Collider": {"Shape": "Box", "Size": [1,1,1]}, "Skins": )") +
                                            kGoodSkin + R"(},
        {"Kind": "Mine", "Size": [1,0,1], "Collider": {"Shape": "Box", "Size": [1,1,1]}, "Skins": )" +
                                            kGoodSkin + R"(},
        {"Kind": "Bomb", "Size": [1,1,1], "Collider": {"Shape": "Cone", "Size": [1,1,1]}, "Skins": )" +
                                            kGoodSkin + R"(},
        {"Kind": "C4", "Size": [1,1,1], "Collider": {"Shape": "Compound", "Parts": [
            {"Shape": "Compound", "Size": [1,1,1]}, {"Shape": "Sphere", "Size": [1,1,1]}]},
         "Skins": [{"Parts": [{"Shape": "Pyramid", "Size": [1,1,1]}]}, {"Parts": [{"Shape": "Sphere", "Size": [1,1,1], "Color": "#12345G"}]}]},
        {"Kind": "Gun", "Size": [2,2,2], "Collider": {"Shape": "Box", "Size": [1,1,1]}, "Skins": )" +
                                            kGoodSkin + R"(}]})");
    const auto catalog = Gulpa::LoadCollectableCatalog("Collectables/C");
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->Templates.size(), 2u);  // Gun and C4
    const auto* c4 = catalog->Find(CollectableType::C4);
    ASSERT_TRUE(c4);
    // A compound may not contain another compound, so the first part goes and the sphere remains.
    EXPECT_EQ(c4->Collider.Parts.size(), 1u);
    // The first skin loses its only part to the unknown shape and is dropped with it. The second
    // has just a malformed colour, which is reported but does not cost the part.
    EXPECT_EQ(c4->Skins.size(), 1u);
    // The first Gun wins: its size is 1 on each axis, not the 2 of the later entry.
    EXPECT_EQ(catalog->Find(CollectableType::Gun)->Size, Engine::Vector3(1.f));
    EXPECT_TRUE(log.HasProblem({"Collectables/C.json", "/Templates/1/Size", "above 0"}));
    EXPECT_TRUE(log.HasProblem({"/Templates/2/Collider/Shape", "\"Cone\""}));
    EXPECT_TRUE(log.HasProblem({"/Templates/3/Collider/Parts/0/Shape", "Box, Sphere, Capsule,"}));
    EXPECT_TRUE(log.HasProblem({"/Templates/3/Skins/0/Parts/0/Shape", "\"Pyramid\""}));
    EXPECT_TRUE(log.HasProblem({"/Templates/3/Skins/1/Parts/0/Color", "#RRGGBB"}));
    EXPECT_TRUE(log.HasProblem({"/Templates/4", "second template of the kind Gun"}));
    EXPECT_TRUE(log.HasProblem({"no template of the kind Nuke"}));
}

TEST_F(ContentModelsTest, ShooterRowsNameTheirProjectiles) {
    assets.Write(
        "P.json",
        R"({"Projectiles": [{"Name": "Ball", "Parts": [{"Shape": "Sphere", "Size": [0.2,0.2,0.2]}]}]})");
    assets.Write("S.json", R"({"shooterDataList": [
        {"collectableType": "Bomb", "sprite": {"Glyph": "O"}, "model": "Ball", "Damage": 12, "burstRate": 2},
        {"collectableType": "Gun", "sprite": {}, "model": "Laser", "Damage": -3, "burstRate": 0}]})");
    const auto data = Gulpa::LoadShooterData("S", "P");
    ASSERT_TRUE(data);
    // Unlike a bad template, a shooter row with faults stays in the list, with the faulty values
    // replaced.
    ASSERT_EQ(data->shooterDataList.size(), 2u);
    const auto* bomb = data->Find(CollectableType::Bomb);
    ASSERT_TRUE(bomb && bomb->model);
    EXPECT_EQ(bomb->model->Name, "Ball");
    EXPECT_EQ(bomb->Damage, 12);
    const auto* gun = data->Find(CollectableType::Gun);
    // The model is looked up by name among the projectiles; 'Laser' is not there, so the pointer
    // stays null and has to be tested before use.
    EXPECT_FALSE(gun->model);
    // A refused value falls back to the default and is not moved to the nearest allowed one: -3
    // becomes 1, although 0 would be accepted.
    EXPECT_EQ(gun->Damage, 1);
    EXPECT_EQ(gun->burstRate, 1);
    EXPECT_TRUE(log.HasProblem({"S.json", "/shooterDataList/1/model", "'Laser'"}));
    EXPECT_TRUE(log.HasProblem({"/shooterDataList/1/Damage", "at least 0"}));
    EXPECT_TRUE(log.HasProblem({"no row of the kind Nuke"}));
}

TEST_F(ContentModelsTest, SoundTableFaultsAndLookup) {
    assets.Write("Sounds.json", R"({"m_SoundEffectArray": [
        {"type": "ButtonClick", "clip": {"Notes": [{"Frequency": 800, "Duration": 0.05}]}},
        {"type": "ButtonClick", "clip": {"Notes": [{"Frequency": 400, "Duration": 0.05}]}},
        {"type": "Kaboom", "clip": {"Notes": [{"Frequency": 80, "Duration": 0.5}]}},
        {"type": "Col_Gun", "clip": {"Waveform": "Pulse", "Notes": [{"Frequency": 80, "Duration": 0.5}]}},
        {"type": "Col_Nuke", "clip": {"Notes": [{"Frequency": [80, -5], "Duration": 0.5}]}},
        {"type": "Col_Mine", "clip": {"Notes": []}}]})");
    const auto sounds = Gulpa::LoadSoundsData("Sounds");
    ASSERT_TRUE(sounds);
    EXPECT_EQ(sounds->m_SoundEffectArray.size(), 2u);
    // Two entries share this type, and the lookup gives the earlier one, 800 and not 400.
    EXPECT_FLOAT_EQ(sounds->Find(Gulpa::SoundType::ButtonClick)->clip.Notes[0].From, 800.f);
    // An unknown waveform costs the whole entry; the sound is not kept with some other waveform.
    EXPECT_FALSE(sounds->Find(Gulpa::SoundType::Col_Gun));
    EXPECT_TRUE(log.HasProblem({"Sounds.json", "/m_SoundEffectArray/1", "first one plays"}));
    EXPECT_TRUE(log.HasProblem({"/m_SoundEffectArray/2/type", "\"Kaboom\""}));
    EXPECT_TRUE(log.HasProblem({"/m_SoundEffectArray/3/clip/Waveform", "\"Pulse\""}));
    // A frequency can be a pair, so the path ends in the index of the number at fault, here the
    // second.
    EXPECT_TRUE(log.HasProblem({"/m_SoundEffectArray/4/clip/Notes/0/Frequency/1", "-5"}));
    EXPECT_TRUE(log.HasProblem({"/m_SoundEffectArray/5/clip/Notes", "at least one"}));
    EXPECT_TRUE(log.HasProblem({"no clip for TempBooster_Time"}));
}

TEST(SynthesisTest, ClipsHaveTheirLengthStayWithinTheirVolumeAndRestsAreSilent) {
    Gulpa::SoundClipDescription clip;
    clip.Waveform = Gulpa::Waveform::Square;
    clip.Volume = 0.5f;
    clip.Attack = 0.01f;
    clip.Release = 0.01f;
    // Each note holds a start frequency, an end frequency and a duration; zero frequencies make a
    // rest. At 10000 samples a second the three give 1000, 500 and 1000 samples, 2500 in all.
    clip.Notes = {{440.f, 880.f, 0.1f}, {0.f, 0.f, 0.05f}, {220.f, 220.f, 0.1f}};
    const auto samples = Gulpa::SynthesiseClip(clip, 10000);
    ASSERT_EQ(samples.size(), 2500u);
    EXPECT_FLOAT_EQ(clip.Length(), 0.25f);
    float peak = 0.f;
    for (float s : samples)
        peak = std::max(peak, std::abs(s));
    EXPECT_LE(peak, 0.5f);
    // The lower bound matters as much as the upper: silence would pass the first check, but a
    // square wave has to come close to its volume of 0.5 between attack and release.
    EXPECT_GT(peak, 0.45f);
    EXPECT_FLOAT_EQ(samples[0], 0.f);  // the attack starts from silence
    // The rest covers samples 1000 to 1499 and must be exactly zero, with no tail of the first
    // note running into it.
    for (std::size_t i = 1000; i < 1500; ++i)
        ASSERT_EQ(samples[i], 0.f);
    clip.Waveform = Gulpa::Waveform::Noise;
    // Noise has to be repeatable: a generator that carried its state from one call to the next
    // would give two different results here.
    EXPECT_EQ(Gulpa::SynthesiseClip(clip, 10000), Gulpa::SynthesiseClip(clip, 10000));
}

}  // namespace
