/*
 * Opens an SDL playback device and feeds it from the engine's mixer. The constructor probes for an
 * output, starts SDL's audio subsystem, opens the device, stores the format it got, installs the
 * mixer as the engine's output and only then unpauses. From there SDL calls Callback on its own
 * thread. A nonzero _device marks full success, and the destructor relies on that to know whether
 * there is anything to undo.
 */
#include "App/Desktop/SdlAudio.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Engine/Audio/Audio.h"
#include "Engine/Log/Debug.h"

namespace Gulpa::App {

namespace {

// Whether the machine has anything to play sound on: a sound card, or a sound server's socket.
// Without either, SDL's ALSA backend would print a page of errors before failing.
bool SoundOutputExists() {
    // A driver chosen in the environment skips the probing, so SDL's dummy driver works on a
    // machine with no sound card.
    if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver)
        return true;
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    if (cards && std::getline(cards, first) && first.find("no soundcards") == std::string::npos)
        return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::filesystem::path dir = runtime;
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (std::filesystem::exists(dir / socket))
                return true;
    }
    return false;
}

}  // namespace

SdlAudio::SdlAudio() : _mixer(std::make_shared<Engine::AudioMixer>()) {
    if (!SoundOutputExists()) {
        Engine::Debug::LogWarning(
            "No audio device (no sound card or sound server); the game "
            "runs silent");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Engine::Debug::LogWarning(std::string("No audio (") + SDL_GetError() +
                                  "); the game runs silent");
        return;
    }
    SDL_AudioSpec want{};
    want.freq = _rate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(_channels);
    want.samples = 512;
    want.callback = &SdlAudio::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Only the rate and channel count may differ from the request. The sample format may not, so
    // SDL converts if needed and Callback can treat the stream as floats.
    _device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (_device == 0) {
        Engine::Debug::LogWarning(std::string("No audio device (") + SDL_GetError() +
                                  "); the game runs silent");
        // Undone here because the destructor returns early when _device is 0.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // Callback reads both fields, so they must be set while the device is still paused, as SDL
    // opens it.
    _rate = have.freq;
    _channels = have.channels;
    Engine::Audio::SetOutput(_mixer);
    SDL_PauseAudioDevice(_device, 0);
}

SdlAudio::~SdlAudio() {
    if (_device == 0)
        return;
    // Closing comes first: once it returns, Callback no longer runs and cannot touch this object
    // or the mixer.
    SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    Engine::Audio::SetOutput(nullptr);
}

void SdlAudio::Callback(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    // A frame is one float per channel: 4096 bytes in stereo are 4096 / 4 / 2 = 512 frames.
    const auto frames = static_cast<std::size_t>(bytes) / sizeof(float) /
                        static_cast<std::size_t>(audio->_channels);
    audio->_mixer->Mix(reinterpret_cast<float*>(stream), frames, audio->_channels, audio->_rate);
}

}  // namespace Gulpa::App
