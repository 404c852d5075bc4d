#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/Sample.h"
#include "platform/core/Calls.h"

namespace platform {

// One play on one channel. Channels are reused, so a channel number alone cannot tell a finished
// play from the next one on the same channel: the generation counts the plays of that channel.
struct ChannelId {
    int channel = -1;
    uint64_t generation = 0;
    bool valid() const { return channel >= 0; }
    bool operator==(const ChannelId&) const = default;
};

// Sound output. A channel's completion (its end, or its stop) may be noticed on the audio thread;
// it is only queued there and handed to the completion handler on the main thread, by pump(), which
// the backend itself runs from the runtime clock while plays are under way.
class AudioBackend {
  public:
    using Completion = std::function<void(ChannelId)>;
    virtual ~AudioBackend();

    // Decodes an effect from the bytes of a sound file; null when they cannot be decoded.
    virtual std::shared_ptr<Sample> loadSample(std::string_view bytes, std::string_view name) = 0;
    // Plays from the start, and then again `loops` times; an invalid id when no channel is free.
    virtual ChannelId play(const std::shared_ptr<Sample>& sample, int loops) = 0;
    // Stops that play if it still plays; a later play on the same channel is left alone.
    virtual void stop(ChannelId id) = 0;
    virtual void stopAll() = 0;

    virtual std::shared_ptr<Music> openMusic(const std::filesystem::path& file) = 0;  // null when unreadable
    virtual bool playMusic(const std::shared_ptr<Music>& music, int loops) = 0;
    virtual void stopMusic() = 0;

    void setCompletionHandler(Completion handler) { _onComplete = std::move(handler); }
    void pump();

    static AudioBackend& current();  // a mixer backend made on first use unless one was installed
    static void install(std::unique_ptr<AudioBackend> backend);
    static void reset();  // drops the installed backend

  protected:
    // Main thread, after a play started on channel: its id.
    ChannelId started(int channel);
    // The id of the play now on channel, if one was ever started there.
    uint64_t latestGeneration(int channel) const;
    // Any thread: the play on channel has ended. Each start ends exactly once.
    void queueFinished(int channel);

  private:
    void armPoll();
    Completion _onComplete;
    std::unordered_map<int, uint64_t> _starts;
    std::unordered_map<int, uint64_t> _finishes;
    uint64_t _outstanding = 0;
    std::mutex _queueLock;
    std::vector<int> _queue;
    CallHandle _poll;
};

}  // namespace platform
