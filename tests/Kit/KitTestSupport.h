#pragma once
// Shared pieces of the kit tests: a log capture and a fixture that puts every piece of static
// state the kit touches back to its start.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "Engine/Device/Device.h"
#include "Engine/Log/Debug.h"
#include "Engine/LogCapture.h"
#include "Engine/Prefs/Preferences.h"
#include "Engine/Resources/Settings.h"
#include "Engine/Text/Culture.h"
#include "Kit/Currency/CurrencyManager.h"
#include "Kit/Database/DatabaseManager.h"
#include "Kit/Events/EventManager.h"
#include "Kit/Log/LogSystem.h"

namespace KitTest {

using EngineTest::LogCapture;
using EngineTest::LogLine;

inline void ResetKitState() {
    ZarnKit::Events::EventManager::Reset();
    ZarnKit::Currency::CurrencyManager::Reset();
    ZarnKit::Database::DatabaseManager::Reset();
    ZarnKit::Log::LogSystem::Reset();
    Engine::Preferences::Reset();
    Engine::Culture::Reset();
    Engine::Device::Reset();
    Engine::Settings::Reset();
}

// Fresh static state before and after each test, with the log captured.
class KitTest : public ::testing::Test {
protected:
    KitTest() { ResetKitState(); }
    ~KitTest() override { ResetKitState(); }

    LogCapture log;
};

}  // namespace KitTest
