/*
 * Asks the device once to stay lit, from an object kept across scenes.
 */
#include "UI/Dialogs/NeverSleep.h"

#include "Engine/Core/Template.h"
#include "Engine/Device/Device.h"

namespace Gulpa {

void NeverSleep::Start() {
    Engine::DontDestroyOnLoad(&GetGameObject());
    Engine::Device::SetKeepScreenOn(true);
}

}  // namespace Gulpa
