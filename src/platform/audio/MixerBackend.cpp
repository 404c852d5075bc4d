/*
 * Plays effects and music through SDL_mixer, on a real device or on the silent driver. The
 * constructor opens the device and hooks the channel callback; if nothing opens, the other methods
 * do nothing or report failure. Effects go from checked bytes to a chunk to a channel, and the
 * callback queues their ends for the base class's pump(). Shared pointers keep whatever is
 * sounding alive, and the destructor halts playback before releasing it.
 */
#include "platform/audio/MixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>

#include "AppLog.h"
#include "platform/audio/WaveCheck.h"

namespace platform {
namespace {

// Mix_ChannelFinished takes a plain function; it runs on the audio thread (or inside a halt).
std::atomic<MixerBackend*> g_active{nullptr};

// Owns the chunk. Freeing a chunk cuts off a channel still playing it, which is why play() keeps a
// reference.
struct MixerSample final : Sample {
    Mix_Chunk* chunk;
    explicit MixerSample(Mix_Chunk* c) : chunk(c) {}
    ~MixerSample() override { Mix_FreeChunk(chunk); }
};

struct MixerMusic final : Music {
    Mix_Music* music;
    explicit MixerMusic(Mix_Music* m) : music(m) {}
    ~MixerMusic() override { Mix_FreeMusic(music); }
};

// A sound card (an ALSA playback device) or a sound server (PulseAudio, PipeWire) to play on, or a
// driver the user chose. Without any, SDL's drivers would find nothing but fill the terminal with
// their libraries' complaints while looking.
bool soundDeviceExpected() {
    if (SDL_getenv("SDL_AUDIODRIVER") || SDL_getenv("PULSE_SERVER")) return true;
    std::error_code ec;
    // With the error code, a missing directory gives an empty loop instead of an exception.
    for (const auto& e : std::filesystem::directory_iterator("/dev/snd", ec)) {
        const std::string name = e.path().filename().string();
        // ALSA names playback devices like pcmC0D0p and capture devices like pcmC0D0c, so a
        // machine with only a microphone does not count.
        if (name.starts_with("pcmC") && name.ends_with("p")) return true;
    }
    if (const char* run = SDL_getenv("XDG_RUNTIME_DIR"); run && *run) {
        const std::filesystem::path dir(run);
        if (std::filesystem::exists(dir / "pulse/native", ec) ||
            std::filesystem::exists(dir / "pipewire-0", ec))
            return true;
    }
    return false;
}

// A failure closes the subsystem again, so that the next attempt initialises it anew and reads the
// driver variable again.
bool openMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0)
        return true;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

// The game keeps its sounds and timing on the silent driver when there is nothing to play on.
bool openDevice() {
    if (!soundDeviceExpected()) {
        AppLog::tr("[Audio] no sound device: the game plays silently");
        std::fputs("match3: no sound device; the game plays silently\n", stderr);
    } else {
        if (openMixer()) return true;
        AppLog::tr("[Audio] the sound device cannot be opened (", SDL_GetError(),
                   "): the game plays silently");
    }
    // Overwrites even a driver the user chose, as that one has just failed to open.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (openMixer()) return true;
    AppLog::tr("[Audio] sound is off for this run:", SDL_GetError());
    return false;
}

}  // namespace

// The vector starts with one null entry per channel, so play() can index it by channel number.
MixerBackend::MixerBackend() : _onChannel(CHANNELS) {
    _open = openDevice();
    if (!_open) return;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    Mix_AllocateChannels(CHANNELS);
    // Set before the callback is registered, so that the callback finds its backend from the first
    // end on.
    g_active.store(this);
    Mix_ChannelFinished(&MixerBackend::onChannelFinished);
}

// The order matters: halting reports the remaining ends while the callback and the base class's
// queue still exist, and the samples are released once no channel uses them but before the mixer
// closes.
MixerBackend::~MixerBackend() {
    if (!_open) return;
    Mix_HaltMusic();
    _playingMusic.reset();
    Mix_HaltChannel(-1);
    Mix_ChannelFinished(nullptr);
    g_active.store(nullptr);
    _onChannel.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// May run on the audio thread, where SDL_mixer's own functions must not be called, so it does no
// more than queue the channel.
void MixerBackend::onChannelFinished(int channel) {
    if (auto* self = g_active.load()) self->queueFinished(channel);
}

std::shared_ptr<Sample> MixerBackend::loadSample(std::string_view bytes, std::string_view name) {
    if (!_open || bytes.empty()) return nullptr;
    // Must come before the mixer's loader, which relies on the sizes the file declares.
    if (const std::string problem = waveProblem(bytes); !problem.empty()) {
        AppLog::tr("[Audio] cannot decode the sound", std::string(name), ":", problem);
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // Closed here: the mixer's own freesrc misses some failure paths.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!chunk) {
        AppLog::tr("[Audio] cannot decode the sound", std::string(name), ":", Mix_GetError());
        return nullptr;
    }
    return std::make_shared<MixerSample>(chunk);
}

ChannelId MixerBackend::play(const std::shared_ptr<Sample>& sample, int loops) {
    // Null for a missing sample as well as for one made by another kind of backend.
    auto* s = dynamic_cast<MixerSample*>(sample.get());
    if (!_open || !s) return {};
    // The -1 asks for the first free channel; loops of 2 plays the sound three times.
    const int channel = Mix_PlayChannel(-1, s->chunk, loops);
    if (channel < 0 || channel >= CHANNELS) return {};
    // Replaces the channel's previous sample only now, when the mixer has moved on to the new
    // chunk. An ended sample is thus held until its channel is reused.
    _onChannel[static_cast<size_t>(channel)] = sample;
    return started(channel);
}

void MixerBackend::stop(ChannelId id) {
    if (!_open || !id.valid() || id.channel >= CHANNELS) return;
    // If play 5 on channel 3 has ended and play 6 is running there, the id {3, 5} no longer
    // matches and play 6 goes on.
    if (latestGeneration(id.channel) == id.generation) Mix_HaltChannel(id.channel);
}

void MixerBackend::stopAll() {
    if (_open) Mix_HaltChannel(-1);
}

std::shared_ptr<Music> MixerBackend::openMusic(const std::filesystem::path& file) {
    if (!_open) return nullptr;
    Mix_Music* m = Mix_LoadMUS(file.c_str());
    if (!m) {
        AppLog::tr("[Audio] cannot open the music", file.string(), ":", Mix_GetError());
        return nullptr;
    }
    return std::make_shared<MixerMusic>(m);
}

bool MixerBackend::playMusic(const std::shared_ptr<Music>& music, int loops) {
    auto* m = dynamic_cast<MixerMusic*>(music.get());
    if (!_open || !m || Mix_PlayMusic(m->music, loops) != 0) return false;
    // The old track is let go only after the new one has started; a failed start leaves the
    // reference as it was.
    _playingMusic = music;
    return true;
}

void MixerBackend::stopMusic() {
    if (!_open) return;
    Mix_HaltMusic();
    _playingMusic.reset();
}

}  // namespace platform
