/*
 * Plays effects and music through the current audio backend and stores the two on/off switches.
 * loadResource reads the switches, loads the main bank, then the language bank, and at the end
 * runs the start-up callback; a failed load takes the same path with an empty bank. A started
 * effect stays in _channels until it ends or is stopped, and that table decides whether another
 * may start. Music has its own flag and a cache of opened tracks.
 */
#include "managers/Sounds.h"

#include "AppLog.h"
#include "managers/Language.h"
#include "net/LocalConnection.h"
#include "net/MediaLoader.h"
#include "platform/core/Random.h"
#include "platform/files/Files.h"

namespace {
bool storedSwitch(const char* key) {
    const auto v = LocalConnection::loadData(key);
    return v.is_boolean() ? v.get<bool>() : true;  // never stored: on
}
}  // namespace

// The handler is set on every call, so whichever backend is current reports its finished channels
// to onChannelComplete.
platform::AudioBackend& Sounds::backend() {
    auto& b = platform::AudioBackend::current();
    b.setCompletionHandler(&Sounds::onChannelComplete);
    return b;
}

// Switching off only blocks later playEffect calls; effects already running go on until they end
// or are stopped.
void Sounds::setSound(bool on) {
    _sound = on;
    LocalConnection::saveData(LocalConnection::LOCAL_SOUND, on);
}

void Sounds::setMusic(bool on) {
    _music = on;
    LocalConnection::saveData(LocalConnection::LOCAL_MUSIC, on);
    // Serves both directions: playMusic stops the track when _music is false and starts one when
    // it is true and none is playing.
    playMusic();
}

void Sounds::loadResource(std::function<void()> callback) {
    AppLog::tr("[Sounds] load Resource!!!");
    _sound = storedSwitch(LocalConnection::LOCAL_SOUND);
    _music = storedSwitch(LocalConnection::LOCAL_MUSIC);
    // Must be set before the banks load: loadLocaleSounds is called below without a callback and
    // then leaves this one in place.
    _resLoadedCallback = std::move(callback);
    // A missing or broken bank counts as empty, so the start-up still reaches its end.
    MediaLoader::load(
        BANK_MAIN,
        [](const MediaObject& o) {
            AppLog::tr("[Sounds] main sounds loaded");
            _resMain = o->bank;
            loadLocaleSounds();
        },
        [] {
            AppLog::tr("[Sounds] the sound bank", BANK_MAIN, "is missing or broken; going on without it");
            _resMain = std::make_shared<platform::SoundBank>();
            loadLocaleSounds();
        });
}

void Sounds::loadLocaleSounds(std::function<void()> callback) {
    if (callback) _resLoadedCallback = std::move(callback);
    // If two languages are asked for in a row they get tickets 1 and 2; the answer to 1 is dropped
    // whenever it comes, and the callback waits for 2.
    const uint64_t ticket = ++_localeLoad;
    auto done = [ticket](std::shared_ptr<const platform::SoundBank> bank) {
        if (ticket != _localeLoad) return;  // a later language was asked for meanwhile
        _resLocale = std::move(bank);
        // The slot is emptied before the call, so the callback runs once and may itself start a
        // load with a new callback.
        if (auto cb = std::exchange(_resLoadedCallback, nullptr)) cb();
    };
    const std::string path = BANK_LOCALE_PREFIX + Language::lang() + platform::SoundBank::EXTENSION;
    MediaLoader::load(
        path,
        [done](const MediaObject& o) {
            AppLog::tr("[Sounds] locale sounds loaded");
            done(o->bank);
        },
        [done, path] {
            AppLog::tr("[Sounds] the sound bank", path, "is missing or broken; going on without it");
            done(std::make_shared<platform::SoundBank>());
        });
}

std::shared_ptr<platform::Sample> Sounds::getEffect(std::string_view name) {
    // The language bank goes first, so its entry hides one of the same name in the main bank.
    if (_resLocale)
        if (auto s = _resLocale->find(name)) return s;
    if (_resMain)
        if (auto s = _resMain->find(name)) return s;
    if (auto s = MediaLoader::appDomain().find(name)) return s;
    AppLog::tr("[Sounds] getEffect :: no entry", std::string(name));
    return nullptr;
}

void Sounds::playEffect(std::string_view name, bool anyway, bool repeat) {
    if (!_sound) return;
    // A name that is still playing is neither restarted nor doubled, even with `anyway`.
    if (_channels.contains(name)) return;
    // With 10 entries an eleventh effect still starts; with 11 a plain one is dropped, not queued.
    if (_channels.size() > MAX_CHANNELS && !anyway) return;
    auto sample = getEffect(name);
    if (!sample) {
        AppLog::tr("[Sounds] playEffect :: no sound", std::string(name));
        return;
    }
    const auto id = backend().play(sample, repeat ? REPEAT_LOOPS : 0);
    if (id.valid()) _channels.emplace(std::string(name), id);
}

void Sounds::onChannelComplete(platform::ChannelId id) {
    // A stopped play has already left the table; its late end must not take out a newer play.
    for (auto it = _channels.begin(); it != _channels.end(); ++it) {
        if (it->second == id) {
            _channels.erase(it);
            return;
        }
    }
}

void Sounds::stopSound(std::string_view name) {
    auto it = _channels.find(name);
    if (it == _channels.end()) return;
    const auto id = it->second;
    // Erased before the stop, so an end reported from inside stop() finds no entry to remove.
    _channels.erase(it);
    backend().stop(id);
}

void Sounds::stopAll() {
    _channels.clear();
    backend().stopAll();
}

std::string Sounds::chooseTrack() {
    const MusicScreen s = _screenSource ? _screenSource() : MusicScreen{};
    if (s.screen == "screen_menu" || s.screen == "screen_lobby") return SOUND_MUSIC_LOBBY2;
    if (s.screen == "screen_game") {
        if (s.timedLevel) return SOUND_MUSIC_LEVEL_TIME;
        return platform::Random::next01() < 0.5 ? SOUND_MUSIC_LEVEL2 : SOUND_MUSIC_LEVEL3;
    }
    return {};
}

void Sounds::playMusic() {
    if (!_music) {
        stopMusic();
        return;
    }
    // A running track survives a change of screen; to switch tracks, call stopMusic first and then
    // playMusic.
    if (_musicChannel) return;
    const std::string track = chooseTrack();
    if (track.empty()) return;
    auto it = _sounds.find(track);
    if (it == _sounds.end()) {
        const auto file = platform::Files::resolveApp("sounds/" + track + ".mp3");
        auto music = file ? backend().openMusic(*file) : nullptr;
        if (!music) {
            AppLog::tr("[Sounds] playMusic :: no music", track);
            return;
        }
        // Only a track that opened is cached, so a failed one is tried again on the next call.
        it = _sounds.emplace(track, std::move(music)).first;
    }
    _musicChannel = backend().playMusic(it->second, REPEAT_LOOPS);
}

void Sounds::stopMusic() {
    if (_musicChannel) backend().stopMusic();
    _musicChannel = false;
}

void Sounds::reset() {
    _channels.clear();
    _sounds.clear();
    _musicChannel = false;
    _sound = _music = true;
    _resMain.reset();
    _resLocale.reset();
    _resLoadedCallback = nullptr;
    _localeLoad = 0;
    _screenSource = nullptr;
}
