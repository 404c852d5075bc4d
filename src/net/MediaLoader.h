#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/SoundBank.h"
#include "platform/core/Calls.h"
#include "platform/draw/Bitmap.h"

// What a media load gives: a decoded picture, or a sound bank whose sounds have also joined the
// shared registry.
struct MediaContent {
    std::shared_ptr<const platform::Bitmap> bitmap;
    std::shared_ptr<const platform::SoundBank> bank;
};
using MediaObject = std::shared_ptr<const MediaContent>;

// Loads single pictures and sound banks on demand, from the application directory or (pictures
// only) from an http or https address, and keeps each result for the rest of the run.
class MediaLoader : public std::enable_shared_from_this<MediaLoader> {
  public:
    using OnComplete = std::function<void(const MediaObject&)>;
    using OnError = std::function<void()>;
    using OnProgress = std::function<void(size_t loaded, size_t total)>;

    // Starts a load and gives the loader, which the caller keeps to cancel it. An empty path gives
    // nothing; a cached path calls onComplete at once and gives nothing. A refused path (absolute,
    // with "..", outside the application directory, or a web address other than http or https), a
    // missing file and a load that cannot start all call onError.
    static std::shared_ptr<MediaLoader> load(const std::string& path, OnComplete onComplete = {},
                                             OnError onError = {}, OnProgress onProgress = {});
    // The cached content of exactly that path text, or null.
    static MediaObject getObject(const std::string& path);
    // The shared registry of named sounds, which every loaded bank joins.
    static platform::SoundBank& appDomain();

    // Detaches the loader: a late result is ignored and fills no cache.
    void clearLoaderInformation();
    const std::string& path() const { return _path; }

    static size_t pendingCount();
    static void reset();  // forgets the cache, the registry and every pending load; for tests

    static constexpr size_t MAX_PICTURE_BYTES = 16 * 1024 * 1024;

  private:
    MediaLoader(std::string path, OnComplete c, OnError e, OnProgress p);
    void startFile();
    void startWeb();
    void finish(std::string bytes);
    void fail(const std::string& logged);
    void failSecurity(const std::string& reason);

    std::string _path;
    OnComplete _onComplete;
    OnError _onError;
    OnProgress _onProgress;
    uint64_t _request = 0;
    platform::CallHandle _deferred;
};
