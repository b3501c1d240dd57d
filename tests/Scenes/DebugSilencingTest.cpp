// The release switch of the log: with "Scenes.SilenceDebugLog" both scenes carry the debug
// checker and the log is off after their first frame; without it the log stays as the command line
// set it.
#include <gtest/gtest.h>

#include "Engine/Core/GameObject.h"
#include "Engine/Input/Input.h"
#include "Engine/Log/Debug.h"
#include "Engine/Loop/World.h"
#include "Engine/Prefs/Preferences.h"
#include "Engine/Resources/Settings.h"
#include "Game/GameTestSupport.h"
#include "Scenes/DebugSilencing.h"
#include "Scenes/GameplayScene.h"
#include "Scenes/LoadingScene.h"

namespace {

class DebugSilencingTest : public ::testing::TestWithParam<bool> {
protected:
    DebugSilencingTest() {
        GameTest::ResetGameDataState();
        Engine::Input::Reset();
        Engine::Input::Install(world);
        Engine::Debug::SetMinimumLevel(Engine::LogLevel::Warning);
    }
    ~DebugSilencingTest() override {
        Engine::Input::Reset();
        Engine::Debug::SetMinimumLevel(Engine::LogLevel::Log);
        GameTest::ResetGameDataState();
    }
    Engine::World world;
};

TEST_P(DebugSilencingTest, TheSettingSwitchesTheLogOffInEachScene) {
    const bool silence = GetParam();
    Engine::Settings::Set(Gulpa::Scenes::kSilenceDebugLogSetting, silence);
    const Engine::LogLevel expected = silence ? Engine::LogLevel::Off : Engine::LogLevel::Warning;
    for (const int scene :
         {Gulpa::Scenes::RegisterLoadingScene(), Gulpa::Scenes::RegisterGameplayScene()}) {
        SCOPED_TRACE(scene);
        Engine::Debug::SetMinimumLevel(Engine::LogLevel::Warning);
        world.LoadSceneNow(scene);
        world.Step();
        EXPECT_EQ(Engine::Debug::MinimumLevel(), expected);
        EXPECT_EQ(Engine::GameObject::Find("DebugChecker") != nullptr, silence);
    }
}

INSTANTIATE_TEST_SUITE_P(Setting, DebugSilencingTest, ::testing::Bool());

}  // namespace
