/*
 * Builds a tab and a hidden card of buttons when the setting allows it, and otherwise creates
 * nothing. One table pairs each label with an AdsManager method; the build loop turns its entries
 * into rows, so the card's height and the place of the close button follow from the table's size.
 * The tab and the close button only switch the card's active state.
 */
#include "Scenes/AdsTestPanel.h"

#include <array>

#include "Ads/AdsManager.h"
#include "Engine/Resources/Settings.h"
#include "Scenes/SceneUi.h"

namespace Gulpa::Scenes {

namespace {

using Engine::GameObject;
using Engine::Vector2;

struct Operation {
    const char* Label;
    // A member function pointer, so a listed method must take no arguments and return void.
    void (AdsManager::*Call)();
};

// The ad network's operations, then the mediation network's.
constexpr std::array kOperations{
    Operation{"NETWORK INTER", &AdsManager::ShowMobInter},
    Operation{"NETWORK REWARDED", &AdsManager::ShowMobRewarded},
    Operation{"NETWORK BANNER", &AdsManager::ShowMobBanner},
    Operation{"NETWORK HIDE BANNER", &AdsManager::HideMobBanner},
    Operation{"NETWORK MREC", &AdsManager::ShowMobMrecBanner},
    Operation{"NETWORK HIDE MREC", &AdsManager::HideMobMrecBanner},
    Operation{"MEDIATION INTER", &AdsManager::ShowInter},
    Operation{"MEDIATION REWARDED", &AdsManager::ShowRewarded},
    Operation{"MEDIATION BANNER", &AdsManager::ShowMaxBanner},
    Operation{"MEDIATION HIDE BANNER", &AdsManager::HideMaxBanner},
    Operation{"MEDIATION MREC", &AdsManager::ShowMrecBanner},
    Operation{"MEDIATION HIDE MREC", &AdsManager::HideMrecBanner},
};

constexpr Vector2 kRowSize{860.f, 96.f};
constexpr float kRowPitch = 110.f;
constexpr float kCardMargin = 40.f;

}  // namespace

AdsTestPanelRefs BuildAdsTestPanel(Engine::Transform& canvas) {
    AdsTestPanelRefs refs;
    if (!Engine::Settings::GetBool(kShowAdsTestPanelSetting, false))
        return refs;
    refs.Tab = LabelledButton("AdsTestTab", canvas, {0.f, 0.5f}, {300.f, 100.f}, {160.f, 0.f},
                              "AD TESTS", kPlain);
    const int rows = static_cast<int>(kOperations.size()) + 1;  // and the close button
    // Twelve operations and the close button make 13 rows, so the card is 940 wide and 13 * 110 +
    // 80 = 1510 high.
    const Vector2 cardSize{kRowSize.x + 2.f * kCardMargin, rows * kRowPitch + 2.f * kCardMargin};
    refs.Card = Element("AdsTestPanel", canvas, kCentre, cardSize);
    Picture(*refs.Card, kCard, Touches::Caught);
    // Row centres, measured down from the card's top edge: the first at -40 - 48 = -88, the next
    // at -198 and, after twelve steps, the close button at -1408.
    float y = -kCardMargin - kRowSize.y / 2.f;
    for (const Operation& operation : kOperations) {
        Engine::Button* button = LabelledButton(operation.Label, refs.Card->GetTransform(), kTop,
                                                kRowSize, {0.f, y}, operation.Label, kPlain);
        // The manager survives scene loads; it is looked up at the press.
        button->OnClick().AddListener([call = operation.Call] {
            if (AdsManager* manager = AdsManager::Instance())
                (manager->*call)();
        });
        refs.Operations.emplace_back(operation.Label, button);
        y -= kRowPitch;
    }
    refs.Close = LabelledButton("Close", refs.Card->GetTransform(), kTop, kRowSize, {0.f, y},
                                "CLOSE", kConfirm);
    // The listeners outlive this call, so they capture a copy of the pointer and not the local
    // refs.
    GameObject* card = refs.Card;
    refs.Close->OnClick().AddListener([card] { card->SetActive(false); });
    refs.Tab->OnClick().AddListener([card] { card->SetActive(true); });
    card->SetActive(false);
    return refs;
}

}  // namespace Gulpa::Scenes
