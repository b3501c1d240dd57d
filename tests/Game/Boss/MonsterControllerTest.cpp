// Setting the stage of the boss fight: one shooter per collected kind in the collected map's
// order with the table's values and the hint hand on the first; the booster buttons each level
// load offers (none on the tutorial level, the temporary ones once a level was lost, their
// tutorial exactly once); and a shooter table with faults, reported once at load, whose kinds
// keep the shooter template's values.
#include <memory>
#include <string>
#include <vector>

#include "Engine/Resources/Resources.h"
#include "Game/Boss/BossTestSupport.h"
#include "Game/Boss/MonsterController.h"
#include "Game/Boss/ShooterRef.h"
#include "Game/Boss/ShooterTemplate.h"
#include "Game/Data/Profile.h"
#include "Kit/Database/DatabaseManager.h"

using Gulpa::CollectableType;
using Gulpa::MonsterController;
using Gulpa::Profile;
using Gulpa::ShooterRef;
using ZarnKit::Database::DatabaseManager;
using ZarnKit::Events::EventManager;

namespace {

// Builds a MonsterController with its panels, seven booster objects and the loaded shooter table.
// Tests drive it only through events and then read the fire panel's children and the boosters'
// active flags.
class MonsterControllerTest : public BossTest::BossWorldTest {
protected:
    // Both panels and all boosters start hidden, so anything found shown later was shown by the
    // controller. The controller's fields are filled after AddComponent returns, which means they
    // are not yet set while the component is being added.
    MonsterControllerTest() {
        Engine::Transform& canvas = Canvas();
        bossPanel = Engine::GameObject::Create("BossPanel");
        bossPanel->SetActive(false);
        firePanel = Engine::GameObject::Create("FirePanel", &canvas);
        firePanel->AddComponent<Engine::RectTransform>();
        firePanel->SetActive(false);
        Engine::GameObject* object = Engine::GameObject::Create("MonsterController");
        monster = object->AddComponent<MonsterController>();
        // The list holds the addresses of the controller's fields, so each pass creates an object
        // and stores it straight into its field. All seven share the name "Booster" and can be
        // told apart only through these fields.
        for (Engine::GameObject** slot :
             {&monster->timeBooster, &monster->sizeBooster, &monster->powerBooster,
              &monster->tempTimeBooster, &monster->tempMagnetBooster, &monster->tempSpeedBooster,
              &monster->Tut_TempBooster}) {
            *slot = Engine::GameObject::Create("Booster", &canvas);
            (*slot)->SetActive(false);
        }
        monster->bossPanel = bossPanel;
        monster->parentObject = &firePanel->GetTransform();
        monster->shooterPrefab = Gulpa::ShooterTemplate();
        // The table is fetched here, before a test body runs; a test that changes the content
        // files has to fetch it again and assign it anew.
        monster->shooterData = Gulpa::GameContent::Shooters();
    }

    // Collects the shooters in child order, which is what lets the tests compare them by index
    // with the collected map. Shooters of an earlier fight are included for as long as they remain
    // children of the panel.
    std::vector<ShooterRef*> Shooters() {
        std::vector<ShooterRef*> found;
        Engine::Transform& panel = firePanel->GetTransform();
        for (std::size_t i = 0; i < panel.ChildCount(); ++i)
            found.push_back(panel.GetChild(i).GetGameObject().GetComponent<ShooterRef>());
        return found;
    }
    // Which booster objects are shown: permanent (3), temporary (3), tutorial.
    std::string Shown() const {
        // One digit per object in the order of the list below: "1110000" means the three permanent
        // boosters are shown and the rest hidden. ActiveSelf reads the object's own flag, so a
        // hidden parent does not matter.
        std::string shown;
        for (Engine::GameObject* o :
             {monster->timeBooster, monster->sizeBooster, monster->powerBooster,
              monster->tempTimeBooster, monster->tempMagnetBooster, monster->tempSpeedBooster,
              monster->Tut_TempBooster})
            shown += o->ActiveSelf() ? '1' : '0';
        return shown;
    }
    void HideBoosters() {
        for (Engine::GameObject* o :
             {monster->timeBooster, monster->sizeBooster, monster->powerBooster,
              monster->tempTimeBooster, monster->tempMagnetBooster, monster->tempSpeedBooster,
              monster->Tut_TempBooster})
            o->SetActive(false);
    }

    Engine::GameObject* bossPanel = nullptr;
    Engine::GameObject* firePanel = nullptr;
    MonsterController* monster = nullptr;
};

TEST_F(MonsterControllerTest, ShootersFollowTheCollectedMapWithTheHintOnTheFirst) {
    // The level lists Bomb and Gun; 3 guns and then 2 nukes were swallowed.
    *level.Counts = {
        {CollectableType::Bomb, 0}, {CollectableType::Gun, 3}, {CollectableType::Nuke, 2}};
    // Bomb was collected zero times but is in the map, so it still gets a shooter, with the
    // counter "0".
    EventManager::DoFireStartMonsterSequenceEvent();
    const std::vector<ShooterRef*> shooters = Shooters();
    ASSERT_EQ(shooters.size(), 3u);
    const std::vector<CollectableType> kinds = {CollectableType::Bomb, CollectableType::Gun,
                                                CollectableType::Nuke};
    const std::vector<int> bullets = {0, 3, 2};
    const auto& table = *Gulpa::GameContent::Shooters();
    for (std::size_t i = 0; i < shooters.size(); ++i) {
        SCOPED_TRACE(i);
        // Expected values come from the table itself, so retuning the data does not break the
        // test. Find's result is dereferenced unchecked, so the table must have a row for all
        // three kinds.
        const Gulpa::Shooter_Data& row = *table.Find(kinds[i]);
        EXPECT_EQ(shooters[i]->btnFireType, kinds[i]);
        EXPECT_EQ(shooters[i]->totalBullets, bullets[i]);
        EXPECT_EQ(shooters[i]->bulletNumber->GetText(), std::to_string(bullets[i]));
        EXPECT_EQ(shooters[i]->bulletDamage, row.Damage);
        EXPECT_EQ(shooters[i]->burstRate, row.burstRate);
        EXPECT_EQ(shooters[i]->bulletModel.Name, row.model->Name);
        EXPECT_EQ(shooters[i]->shooterGlyph->GetText(), row.sprite.Glyph);
        EXPECT_EQ(shooters[i]->shooterImage->GetColor(), row.sprite.Background);
        // The hand follows position and not ammunition: here it sits on the Bomb shooter, which
        // has no bullets.
        EXPECT_EQ(shooters[i]->handTutorail->ActiveSelf(), i == 0);
    }
    EXPECT_TRUE(MonsterController::isShowingHand);
    // The root is shown and every booster button hidden; the end of the sequence hides the root.
    EXPECT_TRUE(bossPanel->ActiveSelf());
    EXPECT_EQ(Shown(), "0000000");
    EventManager::DoFireCompletedMonsterSequenceEvent();
    EXPECT_FALSE(bossPanel->ActiveSelf());
}

TEST_F(MonsterControllerTest, EmptyCollectedMapCreatesNoShooters) {
    EventManager::DoFireStartMonsterSequenceEvent();
    EXPECT_TRUE(Shooters().empty());
    EXPECT_TRUE(bossPanel->ActiveSelf());
}

TEST_F(MonsterControllerTest, BoosterButtonsPerLevelLoadWithTheTemporaryTutorialOnce) {
    // One level load: the level and its attempt count going in, then the expected booster digits,
    // log lines and stored tutorial flag.
    struct Load {
        int level;
        int attempts;
        const char* shown;
        std::vector<std::string> lines;
        int flag;
    };
    // The rows build on each other and cannot be reordered: attempts and the tutorial flag carry
    // over from row to row. The third row sets the flag to 1, which is why the fourth omits the
    // tutorial and the fifth offers temporary boosters with no attempts on its level. Level 0
    // shows nothing either way, even with three attempts.
    const std::vector<Load> loads = {
        {0, 3, "0000000", {}, 0},                             // tutorial level: nothing
        {1, 0, "1110000", {"A"}, 0},                          // never lost: permanent only
        {2, 1, "1111111", {"A", "C P1", "C P2", "C P3"}, 1},  // first loss: tutorial once
        {2, 2, "1111110", {"A", "C P1", "C P3"}, 1},          // later loads: no tutorial
        {3, 0, "1111110", {"A", "C P3"}, 1},                  // and on levels never lost
        {0, 0, "0000000", {}, 1},
    };
    for (const Load& load : loads) {
        SCOPED_TRACE(load.level);
        Profile::SetLevel(load.level);
        // Only tops the count up to the row's number. Level 2 already has one attempt when the
        // fourth row asks for 2, so a single update runs there.
        while (Profile::AttemptsCount_Get(load.level) < load.attempts)
            Profile::AttemptsCount_Update(load.level);
        // Clears what the previous row showed, so every 1 in the result was set by this load.
        HideBoosters();
        log.Clear();
        EventManager::DoFireGameLoadingCompleteEvent();
        EXPECT_EQ(Shown(), load.shown);
        EXPECT_EQ(log.At(Engine::LogLevel::Log), load.lines);
        EXPECT_EQ(DatabaseManager::GetInt(MonsterController::kHasShownTempBoosterTutorialKey, 0),
                  load.flag);
    }
}

TEST_F(MonsterControllerTest, FaultyShooterTableIsReportedOnceAndItsKindsKeepTheTemplate) {
    // A row of an unknown kind, and no row for the nuke.
    GameTest::TempFolder assets;
    // Laser is a kind the game does not know, and Nuke is left out on purpose. The Gun row is
    // valid, with damage 3, to show that one bad row does not spoil the others.
    assets.Write("Assets/ShooterData.json", R"({"shooterDataList": [
        {"collectableType": "Laser", "sprite": {"Glyph": "L"}, "model": "GunRound",
         "Damage": 99, "fireRate": 0.1, "burstRate": 9},
        {"collectableType": "Gun", "sprite": {"Glyph": "P"}, "model": "GunRound",
         "Damage": 3, "fireRate": 0.2, "burstRate": 1}]})");
    assets.Write(
        "Projectiles/Projectiles.json",
        R"({"Projectiles": [{"Name": "GunRound", "Parts": [{"Shape": "Sphere", "Size": [0.2, 0.2, 0.2]}]}]})");
    // The order matters: first the new root, then the reset, then the fetch. The fixture has
    // already loaded the regular table, and the controller keeps using that one until shooterData
    // is assigned again.
    Engine::Resources::SetRoot(assets.Path());
    Gulpa::GameContent::Reset();
    monster->shooterData = Gulpa::GameContent::Shooters();
    // Taken before the log is cleared further down, since these are the reports made while
    // loading.
    const auto problems = log.Problems();
    // Counts the log lines that contain all the given parts; the bool adds 1 for each such line.
    // Comparing with 1 catches both a missing report and a repeated one.
    auto count = [&](std::initializer_list<std::string_view> parts) {
        int n = 0;
        for (const std::string& line : problems) {
            bool all = true;
            for (std::string_view p : parts)
                all = all && line.find(p) != std::string::npos;
            n += all;
        }
        return n;
    };
    EXPECT_EQ(count({"ShooterData.json", "Laser"}), 1) << ::testing::PrintToString(problems);
    EXPECT_EQ(count({"ShooterData.json", "kind Nuke"}), 1) << ::testing::PrintToString(problems);

    *level.Counts = {{CollectableType::Nuke, 4}, {CollectableType::Gun, 1}};
    log.Clear();
    // Two fights in a row show that the missing row is not reported again each time shooters are
    // created.
    for (int fight = 0; fight < 2; ++fight) {
        EventManager::DoFireStartMonsterSequenceEvent();
        const std::vector<ShooterRef*> shooters = Shooters();
        ASSERT_EQ(shooters.size(), 2u);
        // Nuke comes first because the collected map lists it first. It has no row, so damage 1,
        // burst 1, the "Projectile" model and the "?" glyph are the template's own values, while
        // only its kind and its 4 bullets come from the fight.
        const ShooterRef& nuke = *shooters[0];
        EXPECT_EQ(nuke.btnFireType, CollectableType::Nuke);
        EXPECT_EQ(nuke.totalBullets, 4);
        EXPECT_EQ(nuke.bulletDamage, 1);
        EXPECT_EQ(nuke.burstRate, 1);
        EXPECT_EQ(nuke.bulletModel.Name, "Projectile");
        EXPECT_EQ(nuke.shooterGlyph->GetText(), "?");
        EXPECT_EQ(shooters[1]->bulletDamage, 3);
        EventManager::DoFireCompletedMonsterSequenceEvent();
        for (ShooterRef* s : shooters)
            Engine::Destroy(&s->GetGameObject());
        // The step lets the requested destruction take effect. Otherwise the second fight could
        // find the old two shooters beside the new two, 4 in place of 2.
        world.Step();
    }
    EXPECT_TRUE(log.Problems().empty()) << ::testing::PrintToString(log.Problems());
}

}  // namespace
