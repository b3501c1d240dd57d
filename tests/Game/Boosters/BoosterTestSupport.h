/*
 * Provides the base fixture, the widget builders and the recorder that the booster tests share.
 * The fixture resets the static state, loads the tables and subscribes the recorder before a
 * derived fixture builds its widgets; a test then triggers taps or hub events and compares the
 * strings that Take returns. Sounds have no event of their own, so they are pulled from the audio
 * output whenever an event arrives or Take is called, which merges them into the stream. Balances,
 * levels and analytics are read through small helpers on the fixture.
 */
#pragma once
// A world on the simulated clock with the booster tables of a small meta file, fresh static state
// (hub, store, profile, currency), sounds recorded by a null output, analytics recorded, and the
// booster widgets wired by hand the way the gameplay scene wires them. Hub and sound traffic is
// recorded in one stream, in order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Ads/AdsTestSupport.h"
#include "Audio/SoundsController.h"
#include "Engine/Audio/Audio.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Loop/Application.h"
#include "Engine/Loop/World.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Selectable.h"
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
#include "Game/Data/Profile.h"
#include "Game/GameTestSupport.h"
#include "Kit/Currency/CurrencyManager.h"
#include "Kit/Events/EventManager.h"
#include "UI/RewardAdButton.h"

namespace BoosterTest {

using Gulpa::BoosterCostType;
using Gulpa::BoosterType;
using Gulpa::Currency;
using Gulpa::TempBoosterType;
using ZarnKit::Currency::CurrencyManager;

// Formats with %g, which keeps six significant digits and drops trailing zeros, so 1.1f becomes
// "1.1" and 10.f becomes "10". The expected strings in the tests depend on this form;
// std::to_string would give "1.100000".
inline std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Every booster channel of the hub and every sound played, in the order they happened.
class Traffic {
public:
    // Shares ownership of the output, so its list of played sounds stays readable for as long as
    // the recorder lives.
    explicit Traffic(std::shared_ptr<Engine::NullAudioOutput> output)
        : _output(std::move(output)) {}

    // Binds handlers to this object's address in the static hub, so the recorder must stay in
    // place after the call. Calling it twice would risk recording events double.
    void Subscribe() {
        using namespace ZarnKit::Events;
        EventManager::OnTimeBoosterApplied += Action<int>(this, &Traffic::Time);
        EventManager::OnSizeBoosterApplied += SizeBoosterEvent(this, &Traffic::Size);
        EventManager::OnUpdateBoosterCamScale += UpdateBoosterCamEvent(this, &Traffic::Cam);
        EventManager::OnPowerBoosterApplied += Action<float>(this, &Traffic::Power);
        EventManager::OnBoosterTapUpdate += Action<>(this, &Traffic::TapUpdate);
        EventManager::OnUpdateCurrency += Action<Gulpa::Currency>(this, &Traffic::CurrencyChanged);
        EventManager::OnSpeedBoosterApplied += SizeBoosterEvent(this, &Traffic::Speed);
        EventManager::OnMagnetBoosterApplied += Action<>(this, &Traffic::Magnet);
        EventManager::OnTempTimeBoosterApplied += Action<int>(this, &Traffic::TempTime);
        EventManager::OnTempSpeedBoosterApplied += TempSpeedBoosterEvent(this, &Traffic::TempSpeed);
        EventManager::OnTempMagnetBoosterApplied += Action<>(this, &Traffic::TempMagnet);
    }

    // What happened since the last call.
    std::vector<std::string> Take() {
        // Collects sounds played after the last event, which no later Add has picked up yet.
        Sounds();
        // Hands the list over and leaves an empty one, so consecutive calls return separate
        // stretches of the stream.
        return std::exchange(_items, {});
    }

private:
    // Played gives the history so far, and _soundsSeen marks how much of it is already in the
    // stream. With three sounds played and two seen, just the one at index 2 is appended.
    void Sounds() {
        const auto played = _output->Played();
        for (std::size_t i = _soundsSeen; i < played.size(); ++i)
            _items.push_back("sound " + played[i].Clip);
        _soundsSeen = played.size();
    }
    void Add(std::string item) {
        // Pending sounds go in first because they were played before this event. Without this step
        // a purchase would read "time 5", "sound Booster_Time" instead of the order in which it
        // happened.
        Sounds();
        _items.push_back(std::move(item));
    }
    void Time(int s) { Add("time " + std::to_string(s)); }
    // The flag becomes a suffix, so 1.1 with false reads "size 1.1 rel" and with true "size 1.1
    // abs".
    void Size(float v, bool abs) { Add("size " + Number(v) + (abs ? " abs" : " rel")); }
    void Cam(int level, bool animate) {
        Add("boostercam " + std::to_string(level) + (animate ? " anim" : " now"));
    }
    void Power(float v) { Add("power " + Number(v)); }
    void TapUpdate() { Add("tapupdate"); }
    void CurrencyChanged(Gulpa::Currency c) { Add("currency " + Gulpa::ToString(c)); }
    void Speed(float v, bool abs) { Add("speed " + Number(v) + (abs ? " abs" : " rel")); }
    void Magnet() { Add("magnet"); }
    void TempTime(int s) { Add("temptime " + std::to_string(s)); }
    void TempSpeed(float v, bool abs) { Add("tempspeed " + Number(v) + (abs ? " abs" : " rel")); }
    void TempMagnet() { Add("tempmagnet"); }

    std::shared_ptr<Engine::NullAudioOutput> _output;
    // Index of the first played sound that is not in the stream yet.
    std::size_t _soundsSeen = 0;
    std::vector<std::string> _items;
};

// The booster rows of a small meta file: coin levels, a gem level, the top row.
inline void LoadTables() {
    using Gulpa::BoosterController;
    // Rows are added in list order, and the order matters: the first row serves level 1, the
    // second level 2 and so on.
    const auto add = [](BoosterType type, std::vector<Gulpa::Booster_DataModel> rows) {
        for (const auto& row : rows)
            BoosterController::AddBoosterData(type, row);
    };
    // At level 1 the next step costs 30 coins and gives 5 s, at level 2 it costs 3 gems and gives
    // 10 s. The price of -1 marks the top row, reached at level 3, where the widget shows MAX.
    add(BoosterType::Timer, {{BoosterCostType::CoinBased, 30, 5.f},
                             {BoosterCostType::GemBased, 3, 10.f},
                             {BoosterCostType::CoinBased, -1, 10.f}});
    add(BoosterType::Size, {{BoosterCostType::CoinBased, 40, 1.1f},
                            {BoosterCostType::GemBased, 4, 1.4f},
                            {BoosterCostType::CoinBased, -1, 1.4f}});
    add(BoosterType::Power, {{BoosterCostType::CoinBased, 35, 10.f},
                             {BoosterCostType::GemBased, 3, 15.f},
                             {BoosterCostType::CoinBased, -1, 15.f}});
    add(BoosterType::Speed, {{BoosterCostType::CoinBased, 50, 1.1f},
                             {BoosterCostType::GemBased, 5, 1.3f},
                             {BoosterCostType::CoinBased, -1, 1.3f}});
    // Two rows, so a single purchase from level 1 already reaches the top row.
    add(BoosterType::Magnet,
        {{BoosterCostType::CoinBased, 60, 1.f}, {BoosterCostType::CoinBased, -1, 1.5f}});
    using Gulpa::TempBoosterController;
    // The reward has a fraction although the temporary time event carries a whole number.
    TempBoosterController::AddTempBoosterData(
        {TempBoosterType::ExtraTime, BoosterCostType::AdBased, 7.9f});
    TempBoosterController::AddTempBoosterData(
        {TempBoosterType::Magnet, BoosterCostType::AdBased, 0.f});
    TempBoosterController::AddTempBoosterData(
        {TempBoosterType::Speed, BoosterCostType::AdBased, 1.5f});
}

// Creates an object with a RectTransform; a null parent is passed on for widgets that stand on
// their own.
inline Engine::GameObject* UiObject(const std::string& name, Engine::Transform* parent) {
    Engine::GameObject* o = Engine::GameObject::Create(name, parent);
    o->AddComponent<Engine::RectTransform>();
    return o;
}

inline Engine::Text* TextOn(const std::string& name, Engine::Transform* parent) {
    return UiObject(name, parent)->AddComponent<Engine::Text>();
}

// Puts the ad component, its button and the image it grays out on the one object passed in, so
// that object must not carry another Button that a test looks up by type.
inline Gulpa::RewardAdButton* AdButtonOn(Engine::GameObject& o) {
    auto* ad = o.AddComponent<Gulpa::RewardAdButton>();
    ad->AdButton = o.AddComponent<Engine::Button>();
    ad->ImagesToGrayOut = {o.AddComponent<Engine::Image>()};
    return ad;
}

// A permanent widget as the scene builds it: the widget object (hidden until a level loads) with
// its holder, the visible body with the texts, the buy button and the badge with its button.
template <class Widget>
Widget* MakeWidget(const std::string& name) {
    // The widget type needs the public fields assigned below. The holder is a child, so play can
    // hide the visible body while the widget object itself stays active.
    Engine::GameObject* o = UiObject(name, nullptr);
    auto* w = o->AddComponent<Widget>();
    w->boosterHolder = UiObject("Holder", &o->GetTransform());
    Engine::Transform* t = &w->boosterHolder->GetTransform();
    w->boosterInfoText = TextOn("Info", t);
    w->boosterRewardText = TextOn("Reward", t);
    Engine::GameObject* buy = UiObject("Buy", t);
    buy->AddComponent<Engine::Image>();
    w->boosterBtnTap = buy->AddComponent<Engine::Button>();
    w->boosterCostText = TextOn("Cost", &buy->GetTransform());
    w->adDisplay = UiObject("AdDisplay", t);
    w->adBoosterBtn = AdButtonOn(*UiObject("AdBtn", &w->adDisplay->GetTransform()));
    // The badge starts hidden, so a test that finds it showing knows the widget's own check raised
    // it.
    w->adDisplay->SetActive(false);
    o->SetActive(false);
    return w;
}

// Builds a temporary booster, which has no holder, price or badge: the widget object is itself the
// ad button, with a single reward text below it.
template <class Booster>
Booster* MakeTempBooster(const std::string& name) {
    Engine::GameObject* o = UiObject(name, nullptr);
    auto* b = o->AddComponent<Booster>();
    b->inGameBoosterRewardText = TextOn("Reward", &o->GetTransform());
    b->tempBoosterBtn = AdButtonOn(*o);
    o->SetActive(false);
    return b;
}

class BoosterWorldTest : public ::testing::Test {
protected:
    // The order matters. Static state is cleared before anything is set up, the data folder is set
    // before the analytics recorders are made, the sound controller exists before its effects are
    // switched on, and the tables are loaded after the resets.
    BoosterWorldTest() {
        Engine::Application::SetTargetFrameRate(50);
        GameTest::ResetGameDataState();
        CurrencyManager::Reset();
        Gulpa::SoundsController::Reset();
        Engine::Paths::SetDataDir(dataDir.Path());
        analyticsSdks = std::make_unique<AdsTest::AnalyticsRecorders>();
        Engine::GameObject::Create("SoundsController")->AddComponent<Gulpa::SoundsController>();
        Gulpa::SoundsController::SetGameSoundEffectsState(true);
        LoadTables();
        traffic.Subscribe();
    }
    // Runs while the members are still alive, so the recorders go first and the static state is
    // reset before the world and the data folder are destroyed.
    ~BoosterWorldTest() override {
        analyticsSdks.reset();
        CurrencyManager::Reset();
        Gulpa::SoundsController::Reset();
        Engine::Audio::Reset();
        GameTest::ResetGameDataState();
        Engine::Application::SetTargetFrameRate(-1);
    }

    // Reaches the wanted balance by adding the difference: going from 1000 to 30 adds -970. This
    // can fire hub traffic or not depending on the manager, so tests set balances before they
    // clear the stream or take from it.
    static void SetBalance(Currency currency, double amount) {
        CurrencyManager::AddCurrency(currency, amount - CurrencyManager::GetCurrency(currency),
                                     false);
    }
    static double Coins() { return CurrencyManager::GetCurrency(Currency::Coins); }
    static double Gems() { return CurrencyManager::GetCurrency(Currency::Gems); }
    static int LevelOf(BoosterType type) { return Gulpa::Profile::CurrentBoosterLevel_Get(type); }
    static float TimeBonus() {
        return Gulpa::Profile::AppliedBoosterReward_Get(BoosterType::Timer);
    }

    // Steps whole frames; at the rate of 50 set above, 60 frames are 1.2 s.
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i)
            world.Step();
    }

    // Debug lines of the log since the last Clear.
    std::vector<std::string> Logged() const { return log.At(Engine::LogLevel::Log); }

    // The design events sent with their level and attempt fields, "boost_time_used 2 1".
    std::vector<std::string> Analytics() {
        // Rebuilds the list from the whole recording on each call, so unlike Take it does not
        // drain anything. Calls other than "design" are skipped.
        std::vector<std::string> sent;
        for (const auto& e : analyticsSdks->product.Log().Recorded()) {
            if (e.Call != "design")
                continue;
            std::string line = e.Name;
            // Expects integer fields; std::get throws if a field holds another type, which fails
            // the test.
            for (const auto& f : e.Fields)
                line += " " + std::to_string(std::get<std::int64_t>(f.Value));
            sent.push_back(line);
        }
        return sent;
    }

    // Declared before the world, so the folder outlives it: members are destroyed in reverse
    // order.
    GameTest::TempFolder dataDir;
    Engine::World world;
    GameTest::LogCapture log;
    std::shared_ptr<Engine::NullAudioOutput> output = Engine::Audio::UseNullOutput();
    std::unique_ptr<AdsTest::AnalyticsRecorders> analyticsSdks;  // made once the data folder is set
    // Must stay below output, because members are initialised in declaration order and this one
    // copies that pointer.
    Traffic traffic{output};
};

}  // namespace BoosterTest
