#include "Scenes/BoosterWidgets.h"

#include <string>

#include "Engine/Core/Object.h"
#include "Engine/UI/Graphic.h"
#include "Game/Boosters/BoosterController.h"
#include "Game/Boosters/BoosterTutorialController.h"
#include "Game/Boosters/PowerBooster.h"
#include "Game/Boosters/SizeBooster.h"
#include "Game/Boosters/TempBoosterController.h"
#include "Game/Boosters/TempBoosterTutorialController.h"
#include "Game/Boosters/TempMagnetBooster.h"
#include "Game/Boosters/TempSpeedBooster.h"
#include "Game/Boosters/TempTimeBooster.h"
#include "Game/Boosters/TimeBooster.h"
#include "Scenes/SceneUi.h"
#include "UI/HideOnGameStart.h"
#include "UI/RewardAdButton.h"

namespace Gulpa::Scenes {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector2;

// The permanent row: centres of the three widgets, bottom-anchored, clear of the banner.
constexpr float kRowY = 330.f;
constexpr float kRowSpacing = 340.f;
const Vector2 kWidgetSize{300.f, 340.f};
// The temporary column: right-anchored, around the middle of the screen.
constexpr float kColumnX = -120.f;
constexpr float kColumnSpacing = 220.f;
const Vector2 kTempSize{180.f, 180.f};

const Color kPanel{0.12f, 0.16f, 0.3f, 0.9f};
// Dark enough for white labels, also greyed out (faces: see Face).
const Color kBuy{0.13f, 0.55f, 0.24f, 1.f};
const Color kAd{0.78f, 0.4f, 0.f, 1.f};
const Color kTemp{0.45f, 0.25f, 0.7f, 0.95f};
const Color kHighlight{1.f, 0.9f, 0.2f, 0.45f};

const Vector2 kCaptionSize{280.f, 70.f};

// A greyed-out advertisement button: its loading indicator, and what turns grey (the face; the
// label stays white on it, so that the offer stays readable).
RewardAdButton* AdButtonOn(GameObject& o, Engine::Image* image, std::string placement) {
    auto* ad = o.AddComponent<RewardAdButton>();
    ad->placement = std::move(placement);
    ad->Shake = true;
    ad->AdButton = ButtonOn(o, image);
    GameObject* loading =
        Element("Loading", o.GetTransform(), {1.f, 1.f}, {40.f, 40.f}, {-26.f, -26.f});
    Picture(*loading, {1.f, 1.f, 1.f, 0.8f}, Touches::PassThrough)->SetSprite("LoadingRing");
    loading->SetActive(false);
    ad->LoadingIndicator = loading;
    ad->ImagesToGrayOut = {image};
    return ad;
}

struct PermanentParts {
    Engine::Button* Buy;
    RewardAdButton* Ad;
};

// One permanent widget: the widget object (shown by the controller once a level has loaded) and
// its holder, the visible body (hidden when play starts and during the monster sequence): caption
// and reward on top, the price on the buy button; the advertisement badge, shown while the price
// cannot be paid, is a tab on the top edge, so that it covers neither caption nor buy button.
template <class Widget>
Widget* BuildPermanent(Transform& row, const std::string& name, float x, PermanentParts& parts) {
    GameObject* o = Element(name, row, {0.5f, 0.f}, kWidgetSize, {x, kRowY});
    auto* widget = o->AddComponent<Widget>();
    GameObject* holder = FullScreen("Holder", o->GetTransform());
    Picture(*holder, kPanel, Touches::Caught);
    widget->boosterHolder = holder;
    Transform& t = holder->GetTransform();
    widget->boosterInfoText = Caption("Info", t, {0.5f, 1.f}, kCaptionSize, {0.f, -45.f}, "", 40.f);
    widget->boosterRewardText = Caption("Reward", t, kCentre, kCaptionSize, {0.f, 30.f}, "", 72.f);

    GameObject* buy = Element("BuyBtn", t, {0.5f, 0.f}, {260.f, 90.f}, {0.f, 60.f});
    parts.Buy = ButtonOn(*buy, Face(*buy, kBuy));
    widget->boosterBtnTap = parts.Buy;
    widget->boosterCostText =
        Caption("Cost", buy->GetTransform(), kCentre, {240.f, 80.f}, Vector2(0.f), "", 48.f);

    GameObject* badge = Element("AdDisplay", t, {0.5f, 1.f}, {220.f, 70.f}, {0.f, 45.f});
    widget->adDisplay = badge;
    GameObject* adObject = FullScreen("AdBoosterBtn", badge->GetTransform());
    Engine::Image* adImage = Face(*adObject, kAd);
    Caption("AdLabel", adObject->GetTransform(), kCentre, {200.f, 64.f}, Vector2(0.f), "\u25B6 AD",
            40.f);  // a play sign: watch to get it
    parts.Ad = AdButtonOn(*adObject, adImage, "booster_" + name);
    widget->adBoosterBtn = parts.Ad;
    badge->SetActive(false);

    o->SetActive(false);
    return widget;
}

// One temporary booster: the rewarded-advertisement button is the booster's own object.
template <class Booster>
Booster* BuildTemporary(Transform& column, const std::string& name, const char* title, float y,
                        RewardAdButton*& ad) {
    GameObject* o = Element(name, column, {1.f, 0.5f}, kTempSize, {kColumnX, y});
    Engine::Image* image = Face(*o, kTemp);
    Transform& t = o->GetTransform();
    Caption("Title", t, {0.5f, 1.f}, {170.f, 40.f}, {0.f, -30.f}, title, 30.f);
    Engine::Text* reward = Caption("Reward", t, kCentre, {170.f, 70.f}, {0.f, -10.f}, "", 56.f);
    auto* booster = o->AddComponent<Booster>();
    booster->inGameBoosterRewardText = reward;
    ad = AdButtonOn(*o, image, "temp_booster_" + name);
    booster->tempBoosterBtn = ad;
    o->SetActive(false);
    return booster;
}

// Where a highlight's hint goes: above the widget (the row), or left of it (the column, whose
// neighbours are above and below).
enum class HintSide { Above, Left };

// A highlight over a widget: a tinted frame that catches the tap, with a hint beside it.
template <class Tutorial>
GameObject* Highlight(Transform& tutorial, const std::string& name, Vector2 anchor,
                      Vector2 position, Vector2 size, Tutorial* controller,
                      HintSide side = HintSide::Above) {
    GameObject* o = Element(name, tutorial, anchor, size + Vector2(40.f), position);
    Engine::Button* button = ButtonOn(*o, Picture(*o, kHighlight, Touches::Caught));
    const Vector2 hintSize{160.f, 70.f};
    if (side == HintSide::Above)
        PlatedCaption("Hint", o->GetTransform(), {0.5f, 1.f}, hintSize, {0.f, 130.f}, "TAP!",
                      48.f);  // above the advertisement tab
    else
        PlatedCaption("Hint", o->GetTransform(), {0.f, 0.5f}, hintSize, {-100.f, 0.f}, "TAP!",
                      48.f);
    Engine::Ref<Tutorial> target(controller);
    button->OnClick().AddListener([target] {
        if (target)
            target->OnClick();
    });
    return o;
}

void BuildPermanentRow(Transform& canvas, BoosterWidgetsRefs& refs) {
    GameObject* row = FullScreen("Boosters", canvas);
    refs.Controller = row->AddComponent<BoosterController>();
    Transform& t = row->GetTransform();
    PermanentParts time{}, size{}, power{};
    refs.Time = BuildPermanent<TimeBooster>(t, "time", -kRowSpacing, time);
    refs.Size = BuildPermanent<SizeBooster>(t, "size", 0.f, size);
    refs.Power = BuildPermanent<PowerBooster>(t, "power", kRowSpacing, power);
    refs.TimeBuyButton = time.Buy;
    refs.SizeBuyButton = size.Buy;
    refs.PowerBuyButton = power.Buy;
    refs.TimeAdButton = time.Ad;
    refs.SizeAdButton = size.Ad;
    refs.PowerAdButton = power.Ad;
    refs.TimeBooster = refs.Time->boosterHolder;
    refs.SizeBooster = refs.Size->boosterHolder;
    refs.PowerBooster = refs.Power->boosterHolder;

    GameObject* tutorial = FullScreen("BoosterTutorial", canvas);
    refs.Tutorial = tutorial->AddComponent<BoosterTutorialController>();
    // It points at the row, which hides on the first touch: so does the tutorial.
    tutorial->AddComponent<HideOnGameStart>();
    Transform& tt = tutorial->GetTransform();
    const Vector2 anchor{0.5f, 0.f};
    refs.TutorialTimeHighlight =
        Highlight(tt, "Tut_TimeBooster", anchor, {-kRowSpacing, kRowY}, kWidgetSize, refs.Tutorial);
    refs.TutorialSizeHighlight =
        Highlight(tt, "Tut_SizeBooster", anchor, {0.f, kRowY}, kWidgetSize, refs.Tutorial);
    refs.TutorialPowerHighlight =
        Highlight(tt, "Tut_PowerBooster", anchor, {kRowSpacing, kRowY}, kWidgetSize, refs.Tutorial);
    refs.TutorialSizeHighlight->SetActive(false);
    refs.TutorialPowerHighlight->SetActive(false);
    refs.Tutorial->Tut_TimeBooster = refs.TutorialTimeHighlight;
    refs.Tutorial->Tut_SizeBooster = refs.TutorialSizeHighlight;
    refs.Tutorial->Tut_PowerBooster = refs.TutorialPowerHighlight;
    refs.Tutorial->TimeBooster_ = refs.Time;
    refs.Tutorial->SizeBooster_ = refs.Size;
    refs.Tutorial->PowerBooster_ = refs.Power;
    tutorial->SetActive(false);

    refs.Controller->timeBooster = refs.Time;
    refs.Controller->sizeBooster = refs.Size;
    refs.Controller->powerBooster = refs.Power;
    refs.Controller->boosterTutorialController = refs.Tutorial;
}

void BuildTemporaryColumn(Transform& canvas, BoosterWidgetsRefs& refs) {
    GameObject* column = FullScreen("TempBoosters", canvas);
    refs.TempController = column->AddComponent<TempBoosterController>();
    Transform& t = column->GetTransform();
    refs.TempTime =
        BuildTemporary<TempTimeBooster>(t, "time", "TIME", kColumnSpacing, refs.TempTimeAdButton);
    refs.TempMagnet =
        BuildTemporary<TempMagnetBooster>(t, "magnet", "MAGNET", 0.f, refs.TempMagnetAdButton);
    refs.TempSpeed = BuildTemporary<TempSpeedBooster>(t, "speed", "SPEED", -kColumnSpacing,
                                                      refs.TempSpeedAdButton);
    refs.TempTimeBooster = &refs.TempTime->GetGameObject();
    refs.TempMagnetBooster = &refs.TempMagnet->GetGameObject();
    refs.TempSpeedBooster = &refs.TempSpeed->GetGameObject();
    refs.TempController->tempTimeBooster = refs.TempTime;
    refs.TempController->tempMagnetBooster = refs.TempMagnet;
    refs.TempController->tempSpeedBooster = refs.TempSpeed;

    // The one-time tutorial points at the magnet only.
    GameObject* tutorial = FullScreen("Tut_TempBooster", canvas);
    refs.TempTutorial = tutorial->AddComponent<TempBoosterTutorialController>();
    Transform& tt = tutorial->GetTransform();
    const Vector2 anchor{1.f, 0.5f};
    refs.TempTutorialTimeHighlight =
        Highlight(tt, "Tut_TimeBooster", anchor, {kColumnX, kColumnSpacing}, kTempSize,
                  refs.TempTutorial, HintSide::Left);
    refs.TempTutorialMagnetHighlight = Highlight(tt, "Tut_MagnetBooster", anchor, {kColumnX, 0.f},
                                                 kTempSize, refs.TempTutorial, HintSide::Left);
    refs.TempTutorialSpeedHighlight =
        Highlight(tt, "Tut_SpeedBooster", anchor, {kColumnX, -kColumnSpacing}, kTempSize,
                  refs.TempTutorial, HintSide::Left);
    refs.TempTutorialTimeHighlight->SetActive(false);
    refs.TempTutorialSpeedHighlight->SetActive(false);
    refs.TempTutorial->Tut_TimeBooster = refs.TempTutorialTimeHighlight;
    refs.TempTutorial->Tut_MagnetBooster = refs.TempTutorialMagnetHighlight;
    refs.TempTutorial->Tut_SpeedBooster = refs.TempTutorialSpeedHighlight;
    refs.TempTutorial->TimeBooster_ = refs.TempTime;
    refs.TempTutorial->MagnetBooster_ = refs.TempMagnet;
    refs.TempTutorial->SpeedBooster_ = refs.TempSpeed;
    refs.TempBoosterTutorial = tutorial;
    tutorial->SetActive(false);
}

}  // namespace

BoosterWidgetsRefs BuildBoosterWidgets(Engine::Transform& canvas) {
    BoosterWidgetsRefs refs;
    BuildPermanentRow(canvas, refs);
    BuildTemporaryColumn(canvas, refs);
    return refs;
}

}  // namespace Gulpa::Scenes
