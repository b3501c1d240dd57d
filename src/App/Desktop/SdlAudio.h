#pragma once
// The sound of the desktop game: an SDL audio device pulling from the engine's software mixer,
// which becomes the output every audio source plays through. Without an audio device the game
// runs silent (one log line), as it does headless.
#include <memory>

#include <SDL.h>

#include "Engine/Audio/AudioMixer.h"

namespace Gulpa::App {

class SdlAudio {
public:
    // Opens the default device and installs the mixer; on failure keeps the null output.
    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool IsOpen() const { return _device != 0; }

private:
    static void Callback(void* self, Uint8* stream, int bytes);

    std::shared_ptr<Engine::AudioMixer> _mixer;
    SDL_AudioDeviceID _device = 0;
    int _channels = 2;
    int _rate = 48000;
};

}  // namespace Gulpa::App
