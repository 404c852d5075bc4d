/*
 * Imitates a mixer with a fixed number of channels, using a growing list of plays as its only
 * record of what is sounding. A channel is busy while its newest play is marked as playing. Stops
 * go through finish(), which queues the end in the base class just as a real backend would.
 */
#include "platform/audio/FakeAudioBackend.h"

#include <system_error>

namespace platform {
namespace {
struct FakeMusic final : Music {
    std::string file;
};
}  // namespace

std::shared_ptr<Sample> FakeAudioBackend::loadSample(std::string_view bytes, std::string_view name) {
    // Recorded before the check, so a failed attempt is listed too.
    decoded.emplace_back(name);
    if (bytes.empty()) return nullptr;
    auto s = std::make_shared<FakeSample>();
    s->name = std::string(name);
    s->bytes = std::string(bytes);
    return s;
}

// Searches from the newest play, because older plays on the same channel remain in the list. The
// pointer is good only until the next play is added.
FakeAudioBackend::Play* FakeAudioBackend::current(int channel) {
    for (auto it = _plays.rbegin(); it != _plays.rend(); ++it)
        if (it->id.channel == channel) return it->playing ? &*it : nullptr;
    return nullptr;
}

ChannelId FakeAudioBackend::play(const std::shared_ptr<Sample>& sample, int loops) {
    auto* s = dynamic_cast<FakeSample*>(sample.get());
    if (!s) return {};
    // The lowest free channel wins: with 0 and 1 busy, ending 0 makes the next play {0, 2}.
    for (int c = 0; c < _channels; ++c) {
        if (current(c)) continue;
        const ChannelId id = started(c);
        _plays.push_back({s->name, s->bytes, id, loops, true});
        return id;
    }
    return {};
}

void FakeAudioBackend::finish(int channel) {
    // A play that has already ended is not found here, so its end is queued only once.
    if (auto* p = current(channel)) {
        p->playing = false;
        queueFinished(channel);
    }
}

void FakeAudioBackend::stop(ChannelId id) {
    if (auto* p = current(id.channel); p && p->id == id) finish(id.channel);
}

void FakeAudioBackend::stopAll() {
    for (int c = 0; c < _channels; ++c) finish(c);
}

std::vector<std::string> FakeAudioBackend::playingNames() const {
    std::vector<std::string> out;
    for (const auto& p : _plays)
        if (p.playing) out.push_back(p.name);
    return out;
}

std::shared_ptr<Music> FakeAudioBackend::openMusic(const std::filesystem::path& file) {
    std::error_code ec;
    // Noted even when the file turns out to be missing.
    openedMusic.push_back(file.filename().string());
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    auto m = std::make_shared<FakeMusic>();
    m->file = file.filename().string();
    return m;
}

bool FakeAudioBackend::playMusic(const std::shared_ptr<Music>& music, int loops) {
    auto* m = dynamic_cast<FakeMusic*>(music.get());
    if (!m) return false;
    _musicPlays.push_back({m->file, loops});
    _musicPlaying = true;
    return true;
}

void FakeAudioBackend::stopMusic() {
    _musicPlaying = false;
}

}  // namespace platform
