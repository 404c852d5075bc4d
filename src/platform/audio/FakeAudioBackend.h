#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

// A backend for tests: it plays nothing, records every play and lets the test end a channel.
// Any non-empty bytes decode; the sample remembers its name and bytes.
class FakeAudioBackend final : public AudioBackend {
  public:
    struct FakeSample final : Sample {
        std::string name, bytes;
    };
    struct Play {
        std::string name;   // the sample's name
        std::string bytes;  // the sample's bytes
        ChannelId id;
        int loops = 0;
        bool playing = true;
    };
    struct MusicPlay {
        std::string file;
        int loops = 0;
    };

    explicit FakeAudioBackend(int channels = 32) : _channels(channels) {}

    std::shared_ptr<Sample> loadSample(std::string_view bytes, std::string_view name) override;
    ChannelId play(const std::shared_ptr<Sample>& sample, int loops) override;
    void stop(ChannelId id) override;
    void stopAll() override;
    std::shared_ptr<Music> openMusic(const std::filesystem::path& file) override;
    bool playMusic(const std::shared_ptr<Music>& music, int loops) override;
    void stopMusic() override;

    // Ends the play now on a channel, as if it had run out; its completion comes at the next pump.
    void finish(int channel);
    const std::vector<Play>& plays() const { return _plays; }
    std::vector<std::string> playingNames() const;
    const std::vector<MusicPlay>& musicPlays() const { return _musicPlays; }
    bool musicPlaying() const { return _musicPlaying; }
    std::vector<std::string> openedMusic;  // every file given to openMusic, in order
    std::vector<std::string> decoded;      // the name of every sample decoded, in order

  private:
    Play* current(int channel);
    int _channels;
    std::vector<Play> _plays;
    std::vector<MusicPlay> _musicPlays;
    bool _musicPlaying = false;
};

}  // namespace platform
