/*
 * Builds the gameplay panels under one canvas and connects them to the UI controller. Each builder
 * creates a panel's elements, stores them in the fields of the component that drives it, and
 * records the parts that others need in a shared GamePanelsRefs. That struct also carries data
 * between builders: the coin flight takes the coin counter from it, so the currency bar has to be
 * built first. The build order is the drawing order as well, later panels lying above earlier
 * ones. Reward texts are created empty, and the time-up, reward and tutorial panels are switched
 * off once they are complete.
 */
#include "Scenes/GamePanels.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Engine/Core/Template.h"
#include "Engine/Math/Color.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/Video/VideoPlayer.h"
#include "Scenes/SceneUi.h"
#include "UI/AttemptRewardUi.h"
#include "UI/AttemptRewardUiRefs.h"
#include "UI/CurrencyUi.h"
#include "UI/CurrencyView.h"
#include "UI/MultiplierSpinnerView.h"
#include "UI/RewardAdButton.h"
#include "UI/RewardAnimatorView.h"
#include "UI/SpinnerSettings.h"
#include "UI/TimeUpUi.h"
#include "UI/TutorialView.h"
#include "UI/UiController.h"

namespace Gulpa::Scenes {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Transform;
using Engine::Vector2;

// Fully transparent to begin with. The time-up and tutorial panels hand the picture in this colour
// to their component, and it is set to catch touches whatever its alpha.
const Color kOverlay{0.f, 0.f, 0.f, 0.f};
const Color kCoinGold{1.f, 0.8f, 0.15f, 1.f};
const Color kGemBlue{0.3f, 0.85f, 1.f, 1.f};

// Where the coin counter sits: under the HUD's level bar, left, clear of the high score that
// rides under the bar.
constexpr Vector2 kCoinsAnchor{0.f, 1.f};
// Measured from the canvas's top left corner: 170 to the right and 450 down. BuildRewardAnimator
// works out the end of the coin flight from the same constant, so moving the counter here moves
// the flight's target too.
constexpr Vector2 kCoinsPosition{170.f, -450.f};
constexpr Vector2 kGemsAnchor{1.f, 1.f};
// Mirrors the coin counter from the top right corner, hence the negative x.
constexpr Vector2 kGemsPosition{-170.f, -450.f};
// Used to turn a corner-based position into a centre-based one, so it has to agree with the
// canvas's reference size, or the coins miss their counter.
constexpr Vector2 kCanvasSize{1080.f, 1920.f};

constexpr Vector2 kButtonSize{520.f, 130.f};
constexpr Vector2 kLineSize{700.f, 90.f};

constexpr Vector2 kAdButtonSize{680.f, 130.f};

// A rewarded-advertisement button: the tappable face (greyed out while no advertisement is
// loaded; its label stays white, so that the offer stays readable) and the loading indicator.
RewardAdButton* AdButton(const char* name, Transform& parent, Vector2 position, const char* label,
                         const char* placement) {
    // The RewardAdButton component is added to the button's own object, so the returned component
    // also leads to the tappable face.
    Engine::Button* button =
        LabelledButton(name, parent, kCentre, kAdButtonSize, position, label, kConfirm);
    GameObject& object = button->GetGameObject();
    auto* rewarded = object.AddComponent<RewardAdButton>();
    rewarded->placement = placement;
    rewarded->Shake = true;
    rewarded->AdButton = button;
    // Only the face's own image is listed. The label and the loading ring are left out, so they
    // keep their colours when the face turns grey.
    rewarded->ImagesToGrayOut = {object.GetComponent<Engine::Image>()};
    // Anchored to the middle of the button's right edge and moved 44 inwards. It lets touches
    // through, so a tap on the ring still reaches the button.
    GameObject* loading =
        Element("Loading", object.GetTransform(), {1.f, 0.5f}, {56.f, 56.f}, {-44.f, 0.f});
    Picture(*loading, Color::White(), Touches::PassThrough)->SetSprite("LoadingRing");
    loading->SetActive(false);
    rewarded->LoadingIndicator = loading;
    return rewarded;
}

// The parent that pops in, holding one button.
Engine::Button* PopInButton(const char* name, Transform& parent, Vector2 position,
                            const char* label) {
    // The holder carries the position and the button sits at zero inside it with the same size, so
    // scaling the holder scales the button about its own middle. The button is what is returned;
    // the holder is reached as its parent.
    GameObject* holder = Element(name, parent, kCentre, kButtonSize, position);
    return LabelledButton("Button", holder->GetTransform(), kCentre, kButtonSize, Vector2(0.f),
                          label, kPlain);
}

// The card catches touches itself, so a tap between its buttons stops at the card.
GameObject* Card(Transform& panel, Vector2 size) {
    GameObject* card = Element("Card", panel, kCentre, size);
    Picture(*card, kCard, Touches::Caught);
    return card;
}

// The component sits on the outer panel and gets the background and the card separately, so the
// two can be animated apart from each other.
void BuildTimeUp(Transform& canvas, GamePanelsRefs& refs) {
    GameObject* panel = FullScreen("TimeUpUi", canvas);
    auto* timeUp = panel->AddComponent<TimeUpUi>();
    timeUp->RevivePanelBg =
        Picture(*FullScreen("Background", panel->GetTransform()), kOverlay, Touches::Caught);
    GameObject* content = Card(panel->GetTransform(), {860.f, 900.f});
    Transform& card = content->GetTransform();
    Caption("Title", card, kTop, kLineSize, {0.f, -110.f}, "TIME'S UP!", 88.f);
    Caption("Offer", card, kTop, kLineSize, {0.f, -230.f}, "WATCH AN AD FOR MORE TIME", 44.f);
    GameObject* bar = Element("TimerBar", card, kTop, {640.f, 36.f}, {0.f, -330.f});
    Picture(*bar, {0.f, 0.f, 0.f, 0.5f}, Touches::PassThrough);
    // Same size as the bar and drawn over it as its child. The Filled type set below makes the
    // fill amount decide how much of it shows, so the bar runs down without being resized, and the
    // dark track appears behind it.
    GameObject* fill = Element("TimerFill", bar->GetTransform(), kCentre, {640.f, 36.f});
    timeUp->ReviveTimerFill = Picture(*fill, kConfirm, Touches::PassThrough);
    timeUp->ReviveTimerFill->SetType(Engine::ImageType::Filled);
    timeUp->ReviveAdButton =
        AdButton("ReviveAdButton", card, {0.f, -20.f}, "REVIVE", kRevivePlacement);
    timeUp->Revive_NoAdButton = PopInButton("DeclineHolder", card, {0.f, -250.f}, "NO THANKS");
    timeUp->RevivePanel = content;
    panel->SetActive(false);

    refs.TimeUp = timeUp;
    refs.ReviveAdButton = timeUp->ReviveAdButton;
    refs.ReviveDeclineButton = timeUp->Revive_NoAdButton;
}

// The colour of a zone by its multiplier: the higher, the warmer; each dark enough for a white
// label.
Color ZoneColour(int multiplier) {
    // Tested from the highest limit down, so the first match wins: x5 and above is orange, x3 and
    // x4 are green, and x2 or less falls through to blue.
    if (multiplier >= 5)
        return {0.78f, 0.42f, 0.f, 1.f};
    if (multiplier >= 3)
        return {0.13f, 0.5f, 0.22f, 1.f};
    return {0.2f, 0.36f, 0.75f, 1.f};
}

// The zones of the dial as wedges with their multipliers. A swing of r degrees turns the needle
// r clockwise from the pivot's up; the pivot is turned a quarter left, so the swing sweeps the
// top half of the dial from left to right.
void DrawZones(const MultiplierSpinnerView& spinner, Transform& dial, Transform& pivot,
               Vector2 foot, float radius) {
    // Zone i lies between edges i and i + 1, so there has to be one more edge than multipliers.
    // The loop stops at the shorter of the two lists, and writing i + 1 < size rather than i <
    // size - 1 keeps an empty list from wrapping round to a huge count.
    constexpr float kDegrees = 3.14159265f / 180.f;
    for (std::size_t i = 0; i + 1 < spinner.SpinZones.size() && i < spinner.Multipliers.size();
         ++i) {
        // The edges are stored as angles that fall as the swing grows. Edges of 330 and 290, for
        // example, become a zone from 30 to 70 degrees of swing.
        const float from = 360.f - spinner.SpinZones[i];  // swing angles of the zone's edges
        // The needle swings through 0 to 180 degrees; a zone's part beyond is never pointed at.
        const float to = std::min(360.f - spinner.SpinZones[i + 1], 180.f);
        // Skips zones that lie wholly beyond the half turn. Edges of 150 and 110 give from = 210
        // and to = 180 after the limit, which would otherwise become a negative fill.
        if (to <= from)
            continue;
        // The wedge is a full disc centred on the pivot, twice the radius across, of which only a
        // slice is shown. Being a child of the pivot, it takes over the pivot's quarter turn.
        GameObject* wedge =
            Element("Zone" + std::to_string(i), pivot, kCentre, Vector2(2.f * radius));
        // A positive angle turns to the left, so the minus sign moves the start of the slice
        // clockwise to the zone's first edge.
        wedge->GetTransform().SetLocalEulerAngles({0.f, 0.f, -from});
        Engine::Image* image =
            Picture(*wedge, ZoneColour(spinner.Multipliers[i]), Touches::PassThrough);
        image->SetSprite("ZoneDisc");
        image->SetType(Engine::ImageType::Filled);
        image->SetFillMethod(Engine::FillMethod::Radial360);
        // The share of a full circle: a zone from 30 to 70 degrees fills 40 / 360, about 0.11. No
        // fill origin or direction is set here, so the rotation above counts on the image's
        // defaults agreeing with the needle's swing.
        image->SetFillAmount((to - from) / 360.f);
        // The label at the middle of the wedge, upright in the dial's frame.
        const float middle = 0.5f * (from + to) * kDegrees;
        // Swing 0 points left and 90 points up, hence minus cosine for x and sine for y. With a
        // radius of 280 and a middle of 50 degrees, the label is 190.4 from the foot, at about
        // (-122, 146), and adding the foot (0, 20) gives (-122, 166). The label is a child of the
        // dial, not of the turned pivot, so it needs the foot added but stays upright.
        const Vector2 at = foot + 0.68f * radius * Vector2(-std::cos(middle), std::sin(middle));
        Caption("ZoneLabel" + std::to_string(i), dial, {0.5f, 0.f}, {120.f, 64.f}, at,
                "x" + std::to_string(spinner.Multipliers[i]), 46.f);
    }
}

MultiplierSpinnerView* BuildSpinner(Transform& card) {
    constexpr float kRadius = 280.f;
    GameObject* dial = Element("MultiplierSpinner", card, kCentre, {620.f, 320.f}, {0.f, 60.f});
    Picture(*dial, {0.24f, 0.27f, 0.38f, 1.f}, Touches::PassThrough);
    auto* spinner = dial->AddComponent<MultiplierSpinnerView>();
    // Has to come before DrawZones, which reads the zones and multipliers from the spinner;
    // without it the dial would not show the configured values.
    ReadSpinnerSettings().ApplyTo(*spinner);
    const Vector2 foot{0.f, 20.f};
    // Anchored to the bottom middle of the dial, as the zone labels are, so the same foot offset
    // serves both.
    GameObject* pivot = Element("Pivot", dial->GetTransform(), {0.5f, 0.f}, {10.f, 10.f}, foot);
    // A quarter turn to the left makes the pivot's up point to the left end of the dial, where the
    // swing starts.
    pivot->GetTransform().SetLocalEulerAngles({0.f, 0.f, 90.f});
    // Drawn before the needle and the hub, so that both lie above the wedges.
    DrawZones(*spinner, dial->GetTransform(), pivot->GetTransform(), foot, kRadius);
    // The needle turns about its foot.
    GameObject* needle = Element("Needle", pivot->GetTransform(), kCentre, {16.f, 250.f});
    // Moves the needle's own pivot to its bottom middle, which then rests on the centre of the
    // Pivot element. With a length of 250 against a radius of 280, the tip stays inside the disc.
    needle->GetComponent<RectTransform>()->SetPivot({0.5f, 0.f});
    Picture(*needle, Color::White(), Touches::PassThrough);
    // Added after the needle so that it covers the needle's foot.
    Picture(*Element("Hub", pivot->GetTransform(), kCentre, {44.f, 44.f}), Color::White(),
            Touches::PassThrough)
        ->SetSprite("HubDisc");
    spinner->NeedleT = &needle->GetTransform();
    // Placed on the card below the dial rather than inside it.
    spinner->RewardText = Caption("Reward", card, kCentre, kLineSize, {0.f, -160.f}, "", 64.f);
    return spinner;
}

// The view reaches its widgets through AttemptRewardUiRefs, which sits on the same panel and is
// linked first, then filled in as the rows are created.
void BuildAttemptReward(Transform& canvas, GamePanelsRefs& refs) {
    GameObject* panel = FullScreen("AttemptRewardUi", canvas);
    Picture(*FullScreen("Background", panel->GetTransform()), {0.f, 0.f, 0.f, 0.85f},
            Touches::Caught);
    auto* rewardRefs = panel->AddComponent<AttemptRewardUiRefs>();
    auto* reward = panel->AddComponent<AttemptRewardUi>();
    reward->AttemptUi = rewardRefs;
    // Low enough that the counters drawn above it (the coins fly to them) cover no line of it.
    GameObject* cardObject = Card(panel->GetTransform(), {900.f, 1400.f});
    // On a canvas 1920 high the card's top edge is then 960 + 80 - 700 = 340 below the screen's
    // top. The first reward line is centred 210 further down, at 550, clear of the counters
    // centred at 450; the title is level with them but sits between them.
    cardObject->GetComponent<RectTransform>()->SetAnchoredPosition({0.f, -80.f});
    Transform& card = cardObject->GetTransform();
    const Vector2 captionSize{400.f, 70.f};
    const Vector2 amountSize{300.f, 70.f};
    Caption("Title", card, kTop, kLineSize, {0.f, -100.f}, "REWARD", 88.f);
    Caption("BaseCaption", card, kTop, captionSize, {-180.f, -210.f}, "LEVEL REWARD", 40.f);
    rewardRefs->BaseCoinRewardText =
        Caption("BaseCoins", card, kTop, amountSize, {220.f, -210.f}, "", 48.f);
    Caption("ProgressCaption", card, kTop, captionSize, {-180.f, -290.f}, "DAMAGE", 40.f);
    rewardRefs->DamageProgressText =
        Caption("DamageProgress", card, kTop, amountSize, {220.f, -290.f}, "", 48.f);
    Caption("ExtraCaption", card, kTop, captionSize, {-180.f, -370.f}, "COINS EARNED", 40.f);
    rewardRefs->ExtraCoinRewardText =
        Caption("ExtraCoins", card, kTop, amountSize, {220.f, -370.f}, "", 48.f);
    // Icon and amount share one parent, handed over as RewardGemsView, so the whole gem row can be
    // shown or hidden at once.
    GameObject* gems = Element("RewardGems", card, kTop, {700.f, 70.f}, {0.f, -450.f});
    Picture(*Element("GemIcon", gems->GetTransform(), {0.f, 0.5f}, {60.f, 60.f}, {150.f, 0.f}),
            kGemBlue, Touches::PassThrough);
    rewardRefs->GemRewardText =
        Caption("Gems", gems->GetTransform(), kCentre, amountSize, {70.f, 0.f}, "", 48.f);
    rewardRefs->RewardGemsView = gems;

    MultiplierSpinnerView* spinner = BuildSpinner(card);
    // BuildSpinner leaves RvBtn unset because the button belongs on the card below the dial, so it
    // is filled in here.
    spinner->RvBtn = AdButton("MultiplyAdButton", card, {0.f, -320.f}, "CLAIM X MULTIPLIER",
                              kMultiplierPlacement);
    rewardRefs->MultiplierView = spinner;
    rewardRefs->ClaimRewardBtn_NoAd = PopInButton("ClaimHolder", card, {0.f, -520.f}, "CLAIM");
    panel->SetActive(false);

    refs.AttemptReward = reward;
    refs.Spinner = spinner;
    refs.MultiplierAdButton = spinner->RvBtn;
    refs.ClaimButton = rewardRefs->ClaimRewardBtn_NoAd;
}

// One builder serves both currencies; cType tells the view which one it shows. The amount reads 0
// until the view writes a value.
CurrencyView* Counter(const char* name, Transform& bar, Vector2 anchor, Vector2 position,
                      Currency currency, const Color& iconColor) {
    GameObject* object = Element(name, bar, anchor, {260.f, 80.f}, position);
    Picture(*object, {0.f, 0.f, 0.f, 0.6f}, Touches::PassThrough);
    Picture(*Element("Icon", object->GetTransform(), {0.f, 0.5f}, {64.f, 64.f}, {44.f, 0.f}),
            iconColor, Touches::PassThrough);
    auto* view = object->AddComponent<CurrencyView>();
    view->cType = currency;
    view->ViewText =
        Caption("Amount", object->GetTransform(), kCentre, {180.f, 70.f}, {30.f, 0.f}, "0", 48.f);
    return view;
}

// Unlike the other panels, the bar is not switched off at the end.
void BuildCurrencyBar(Transform& canvas, GamePanelsRefs& refs) {
    GameObject* bar = FullScreen("CurrencyBar", canvas);
    refs.CurrencyBar = bar->AddComponent<CurrencyUi>();
    refs.CoinsView = Counter("CoinsView", bar->GetTransform(), kCoinsAnchor, kCoinsPosition,
                             Currency::Coins, kCoinGold);
    refs.GemsView = Counter("GemsView", bar->GetTransform(), kGemsAnchor, kGemsPosition,
                            Currency::Gems, kGemBlue);
    // CurrencyUi takes the counters' objects, whereas refs keeps their CurrencyView components,
    // which the coin flight needs.
    refs.CurrencyBar->CoinsView = &refs.CoinsView->GetGameObject();
    refs.CurrencyBar->GemsView = &refs.GemsView->GetGameObject();
}

// Holds a recipe rather than a finished coin. The root it receives was not made by Element, so the
// rect is added here before the picture.
Engine::Template CoinIcon() {
    return {"RewardCoin", [](GameObject& root) {
                root.AddComponent<RectTransform>()->SetSizeDelta({72.f, 72.f});
                Picture(root, kCoinGold, Touches::PassThrough);
            }};
}

void BuildRewardAnimator(Transform& canvas, GamePanelsRefs& refs) {
    GameObject* layer = FullScreen("RewardAnimator", canvas);
    auto* animator = layer->AddComponent<RewardAnimatorView>();
    // Read from refs, so it would be null if this ran before BuildCurrencyBar.
    animator->CoinView = refs.CoinsView;
    animator->CoinIconPrefab = CoinIcon();
    animator->ExpandRadiusMax = 160.f;
    // Coins are placed in the layer's frame: its centre is the origin.
    const Vector2 centre = kCanvasSize * 0.5f;
    // Converts the counter's place from the top left corner to the layer's centre: x is 170 - 540
    // = -370 and y is 1920 - 450 - 960 = 510.
    const Vector2 counter{kCoinsPosition.x - centre.x, kCanvasSize.y + kCoinsPosition.y - centre.y};
    // The start and end points are bare elements without a picture; they serve only as positions
    // for the flight.
    animator->AnimStartPoint =
        Element("CoinsStart", layer->GetTransform(), kCentre, {10.f, 10.f}, {0.f, 60.f})
            ->GetComponent<RectTransform>();
    animator->AnimEndPoint =
        Element("CoinsEnd", layer->GetTransform(), kCentre, {10.f, 10.f}, counter)
            ->GetComponent<RectTransform>();
    refs.RewardAnimator = animator;
}

// The OK button hangs on the panel, not on the card, so TutorialContent does not include it and
// the two can appear separately.
void BuildTutorial(Transform& canvas, GamePanelsRefs& refs) {
    GameObject* panel = FullScreen("TutorialView", canvas);
    auto* tutorial = panel->AddComponent<TutorialView>();
    tutorial->TutorialBg =
        Picture(*FullScreen("Background", panel->GetTransform()), kOverlay, Touches::Caught);
    GameObject* content = Card(panel->GetTransform(), {860.f, 1100.f});
    content->GetComponent<RectTransform>()->SetAnchoredPosition({0.f, 150.f});
    Caption("Title", content->GetTransform(), kTop, kLineSize, {0.f, -100.f}, "HOW TO PLAY", 80.f);
    GameObject* screen =
        Element("Video", content->GetTransform(), kCentre, {720.f, 720.f}, {0.f, -40.f});
    // The black picture and the video player share one object, so the area is black rather than
    // see-through when no frame is drawn.
    Picture(*screen, Color::Black(), Touches::PassThrough);
    tutorial->TutorialVideo = screen->AddComponent<Engine::VideoPlayer>();
    // The clip's 720 by 720 matches the size of the element it plays on; change the two together.
    tutorial->TutorialVideo->SetClip({"TutorialDrag", 6.0, 30.0, 720, 720});
    tutorial->TutorialVideo->SetLooping(true);
    Caption("Hint", content->GetTransform(), {0.5f, 0.f}, kLineSize, {0.f, 80.f},
            "DRAG TO MOVE THE HOLE", 48.f);
    tutorial->TutorialContent = content;
    // The card reaches 400 below the centre (150 - 550), and the button's top edge is at -555,
    // which leaves a gap of 155 between them.
    tutorial->TutorialOkayBtn = LabelledButton("OkButton", panel->GetTransform(), kCentre,
                                               kButtonSize, {0.f, -620.f}, "OK", kConfirm);
    panel->SetActive(false);

    refs.Tutorial = tutorial;
    refs.TutorialOkButton = tutorial->TutorialOkayBtn;
}

}  // namespace

GamePanelsRefs BuildGamePanels(Transform& canvas, UiController& ui) {
    GamePanelsRefs refs;
    BuildTimeUp(canvas, refs);
    BuildAttemptReward(canvas, refs);
    // The counters and the coin flight draw above the reward card; the tutorial above all.
    BuildCurrencyBar(canvas, refs);
    // Takes the coin counter from refs, so it cannot move above the currency bar.
    BuildRewardAnimator(canvas, refs);
    BuildTutorial(canvas, refs);
    // The controller gets its pointers only after all five builders have run; until then these
    // fields must not be relied on.
    ui.TimeUpUi = refs.TimeUp;
    ui.AttemptRewardUi = refs.AttemptReward;
    ui.RewardAnimUi = refs.RewardAnimator;
    ui.TutorialUi = refs.Tutorial;
    return refs;
}

}  // namespace Gulpa::Scenes
