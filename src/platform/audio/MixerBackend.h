#pragma once
#include "platform/audio/AudioBackend.h"

namespace platform {

// Sound through SDL2_mixer. Without a usable audio device (no sound card, no driver) it falls back
// to SDL's dummy driver, and failing that stays silent: every play then reports no free channel.
class MixerBackend final : public AudioBackend {
  public:
    static constexpr int CHANNELS = 32;
    MixerBackend();
    ~MixerBackend() override;

    std::shared_ptr<Sample> loadSample(std::string_view bytes, std::string_view name) override;
    ChannelId play(const std::shared_ptr<Sample>& sample, int loops) override;
    void stop(ChannelId id) override;
    void stopAll() override;
    std::shared_ptr<Music> openMusic(const std::filesystem::path& file) override;
    bool playMusic(const std::shared_ptr<Music>& music, int loops) override;
    void stopMusic() override;
    bool open() const { return _open; }

  private:
    static void onChannelFinished(int channel);
    bool _open = false;
    std::shared_ptr<Music> _playingMusic;
    std::vector<std::shared_ptr<Sample>> _onChannel;  // keeps each channel's sample alive while it plays
};

}  // namespace platform
