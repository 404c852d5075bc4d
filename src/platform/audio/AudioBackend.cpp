/*
 * Owns the one current backend and matches the ends of plays to their starts. A start raises the
 * channel's count and arms a repeating poll; the end is queued under a lock, and pump() later
 * numbers it and calls the handler.
 */
#include "platform/audio/AudioBackend.h"

#include "platform/audio/MixerBackend.h"

namespace platform {
namespace {
std::unique_ptr<AudioBackend>& slot() {
    static std::unique_ptr<AudioBackend> b;
    return b;
}
constexpr int POLL_MS = 16;
}  // namespace

AudioBackend::~AudioBackend() {
    // The poll's callback holds this object's pointer, so it must not outlive it.
    _poll.cancel();
}

AudioBackend& AudioBackend::current() {
    if (!slot()) slot() = std::make_unique<MixerBackend>();
    return *slot();
}

void AudioBackend::install(std::unique_ptr<AudioBackend> backend) {
    slot() = std::move(backend);
}
void AudioBackend::reset() {
    slot().reset();
}

ChannelId AudioBackend::started(int channel) {
    ++_outstanding;
    armPoll();
    return {channel, ++_starts[channel]};
}

uint64_t AudioBackend::latestGeneration(int channel) const {
    auto it = _starts.find(channel);
    return it == _starts.end() ? 0 : it->second;
}

void AudioBackend::queueFinished(int channel) {
    std::lock_guard lock(_queueLock);
    _queue.push_back(channel);
}

void AudioBackend::armPoll() {
    if (_poll.pending()) return;
    _poll = Clocks::runtime().everyMs(POLL_MS, 0, [this] { pump(); });
}

void AudioBackend::pump() {
    std::vector<int> done;
    {
        std::lock_guard lock(_queueLock);
        // Swapped out so that handlers run without the lock: one that stops a play may re-enter
        // queueFinished.
        done.swap(_queue);
    }
    for (int channel : done) {
        // Ends arrive in the order of the plays on a channel, so the n-th end is the n-th play's.
        const ChannelId id{channel, ++_finishes[channel]};
        if (_outstanding > 0) --_outstanding;
        if (_onComplete) _onComplete(id);
    }
    // Checked after the handlers, since one may have started another play.
    if (_outstanding == 0) _poll.cancel();
}

}  // namespace platform
