// Score pop-ups of props that fall together take different places instead of one stack; with
// every place in flight the oldest makes way (and its pending hide does not cut the next showing
// short); once they have flown, the next one starts at the home again.
#include <gtest/gtest.h>

#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Template.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/WorldFixture.h"
#include "UI/PopupFlight.h"
#include "UI/ScoreFlyEffect.h"
#include "UI/ScorePopupRefs.h"

namespace {

using Engine::GameObject;
using Engine::Vector2;

class ScorePopupSlotsTest : public EngineTest::WorldTest {
protected:
    ScorePopupSlotsTest() {
        GameObject* holder = GameObject::Create("ScorePopups");
        holder->AddComponent<Engine::RectTransform>();
        pool = holder->AddComponent<ZarnKit::ObjectPool>();
        pool->objectToPool = {"ScorePopup", [](GameObject& root) {
                                  root.AddComponent<Engine::RectTransform>();
                                  auto* text = root.AddComponent<Engine::Text>();
                                  root.AddComponent<Gulpa::ScoreFlyEffect>()->NumberText = text;
                                  root.AddComponent<Gulpa::PopupFlight>();
                              }};
        pool->amountToPool = 8;
        pool->ObjectParent = &holder->GetTransform();
        popups = holder->AddComponent<Gulpa::ScorePopupRefs>();
        popups->ScoreTextPool = pool;
    }
    // Where each pop-up in flight started (its flight's offset from the home).
    std::vector<Vector2> Starts() const {
        std::vector<Vector2> starts;
        const Engine::Transform& t = popups->GetTransform();
        for (std::size_t i = 0; i < t.ChildCount(); ++i) {
            const GameObject& p = t.GetChild(i).GetGameObject();
            if (p.ActiveSelf())
                starts.push_back(p.GetComponent<Gulpa::PopupFlight>()->Offset);
        }
        return starts;
    }

    ZarnKit::ObjectPool* pool = nullptr;
    Gulpa::ScorePopupRefs* popups = nullptr;
};

TEST_F(ScorePopupSlotsTest, PopupsInFlightTogetherKeepApartAndTheHomeIsFreeAgainAfterwards) {
    for (float score : {1.f, 2.f, 3.f, 4.f, 5.f, 6.f})
        popups->ShowScoreEffect(score);
    world.RunFor(1.0);
    popups->ShowScoreEffect(7.f);  // every place is taken: the first pop-up makes way
    world.Step();
    const std::vector<Vector2> starts = Starts();
    ASSERT_EQ(starts.size(), Gulpa::ScorePopupRefs::kSlots.size());
    for (std::size_t i = 0; i < starts.size(); ++i)
        for (std::size_t j = i + 1; j < starts.size(); ++j) {
            const Vector2 gap = glm::abs(starts[i] - starts[j]);
            EXPECT_TRUE(gap.x >= 240.f || gap.y >= 80.f)
                << "pop-ups " << i << " and " << j << " start " << gap.x << ", " << gap.y
                << " apart: their texts would cover each other";
        }

    world.RunFor(Gulpa::ScorePopupRefs::kPopupSeconds - 0.8);
    ASSERT_EQ(Starts().size(), 1u) << "the first six have flown, the seventh has not";
    EXPECT_EQ(Starts()[0], Vector2(0.f)) << "it took the first one's place";
    world.RunFor(1.0);
    EXPECT_TRUE(Starts().empty());
    popups->ShowScoreEffect(5.f);
    world.Step();
    ASSERT_EQ(Starts().size(), 1u);
    EXPECT_EQ(Starts()[0], Vector2(0.f)) << "a lone pop-up starts at the home";
}

}  // namespace
