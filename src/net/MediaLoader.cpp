/*
 * Answers a load from the cache or runs it through a loader of its own. load() puts the loader
 * among the pending ones and starts it as a file or web load; both ways end in finish(), fail() or
 * failSecurity(), which detach the loader before they call back. The cache, the pending set and
 * the sound registry are shared by the loaders, and reset() empties all three.
 */
#include "net/MediaLoader.h"

#include <cctype>
#include <exception>
#include <map>
#include <set>

#include "AppLog.h"
#include "platform/assets/ImageDecoder.h"
#include "platform/files/Files.h"
#include "platform/net/HttpClient.h"

namespace {

std::map<std::string, MediaObject>& cache() {
    static std::map<std::string, MediaObject> c;
    return c;
}

// Owns the loaders under way, so a caller may drop the pointer load() gave and still get its
// answer.
std::set<std::shared_ptr<MediaLoader>>& pending() {
    static std::set<std::shared_ptr<MediaLoader>> p;
    return p;
}

bool isBank(std::string_view path) {
    return path.ends_with(platform::SoundBank::EXTENSION);
}

bool beginsWithHttp(std::string_view path) {
    if (path.size() < 4) return false;
    for (size_t i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(path[i])) != "http"[i]) return false;
    return true;
}

}  // namespace

MediaLoader::MediaLoader(std::string path, OnComplete c, OnError e, OnProgress p)
    : _path(std::move(path)), _onComplete(std::move(c)), _onError(std::move(e)), _onProgress(std::move(p)) {}

platform::SoundBank& MediaLoader::appDomain() {
    static platform::SoundBank registry;
    return registry;
}

MediaObject MediaLoader::getObject(const std::string& path) {
    auto it = cache().find(path);
    return it == cache().end() ? nullptr : it->second;
}

size_t MediaLoader::pendingCount() {
    return pending().size();
}

void MediaLoader::reset() {
    // Walks a copy, because clearLoaderInformation() erases the loader from pending() and would
    // invalidate the iterator of a loop over the set itself.
    for (const auto& l : std::set(pending())) l->clearLoaderInformation();
    pending().clear();
    cache().clear();
    appDomain().clear();
}

std::shared_ptr<MediaLoader> MediaLoader::load(const std::string& path, OnComplete onComplete,
                                               OnError onError, OnProgress onProgress) {
    if (path.empty()) return nullptr;
    if (auto cached = getObject(path)) {
        if (onComplete) onComplete(cached);
        return nullptr;
    }
    std::shared_ptr<MediaLoader> loader(
        new MediaLoader(path, std::move(onComplete), std::move(onError), std::move(onProgress)));
    // Must come before the start: a refused or missing file fails inside startFile(), and an
    // insert after that would leave a finished loader pending.
    pending().insert(loader);
    try {
        if (beginsWithHttp(path))
            loader->startWeb();
        else
            loader->startFile();
    } catch (const std::exception& e) {
        // A load that cannot even start still answers, so that no caller waits for ever.
        loader->fail(std::string("[MediaLoader] load :: cannot start ") + path + ": " + e.what());
    }
    // May already be finished: when the start failed, onError has run by now and path() is empty.
    return loader;
}

void MediaLoader::startFile() {
    AppLog::tr("[MediaLoader] loadNewObject ", _path);
    const auto file = platform::Files::resolveApp(_path);
    if (!file) {
        fail("[MediaLoader] loadNewObject :: REFUSED PATH: " + _path);
        return;
    }
    auto bytes = platform::Files::readFile(*file);
    if (!bytes) {
        fail("[MediaLoader] loadNewObject :: FILE NOT EXIST: " + _path);
        return;
    }
    // Read now, decoded on the next turn of the loop, so that the answer comes as for any load.
    _deferred = platform::Clocks::runtime().afterMs(
        0, [self = shared_from_this(), data = std::move(*bytes)]() mutable {
            // The file was read whole, so progress is reported once, with loaded equal to total.
            if (self->_onProgress) self->_onProgress(data.size(), data.size());
            self->finish(std::move(data));
        });
}

void MediaLoader::startWeb() {
    if (!platform::HttpClient::isWebAddress(_path)) {
        failSecurity("only http and https addresses are loaded: " + _path);
        return;
    }
    platform::HttpGetOptions options;
    options.maxBytes = MAX_PICTURE_BYTES;
    // Held weakly, so the request does not keep a loader alive that was detached and dropped.
    std::weak_ptr<MediaLoader> weak = weak_from_this();
    _request = platform::HttpClient::instance().get(
        _path,
        [weak](const platform::HttpResult& r) {
            auto self = weak.lock();
            // An empty path marks a detached loader: load() turns empty paths away, so only
            // clearLoaderInformation() leaves one.
            if (!self || self->_path.empty()) return;
            // The request is over; with the id at 0 the cleanup in finish() or fail() does not
            // cancel it.
            self->_request = 0;
            if (r.ok)
                self->finish(r.body);
            else if (r.security)
                self->failSecurity(r.error);
            else
                self->fail("IO ERROR:" + r.error);
        },
        [weak](size_t loaded, size_t total) {
            auto self = weak.lock();
            if (self && self->_onProgress) self->_onProgress(loaded, total);
        },
        options);
}

void MediaLoader::finish(std::string bytes) {
    auto content = std::make_shared<MediaContent>();
    std::string error;
    if (isBank(_path)) {
        auto bank = platform::SoundBank::fromBytes(_path, std::move(bytes), &error);
        // Joined before onComplete runs, so the callback can already find the bank's sounds in the
        // registry.
        if (bank) appDomain().addAll(*bank);
        content->bank = std::move(bank);
    } else {
        content->bitmap = platform::decodeImage(bytes, &error);
    }
    if (!content->bank && !content->bitmap) {
        fail("IO ERROR:" + error);
        return;
    }
    // Keeps the loader alive to the end of this method, since the cleanup may drop its last other
    // owner.
    auto self = shared_from_this();
    // Only a success is stored, so a failed path is tried afresh by the next load. Two loads of
    // one path at the same time both run, and the later result replaces the earlier.
    cache()[_path] = content;
    // Taken out first because the cleanup empties the callbacks. By the time it runs the loader is
    // no longer pending, and a new load of the same path is answered from the cache.
    auto done = std::move(_onComplete);
    clearLoaderInformation();
    if (done) done(content);
}

void MediaLoader::fail(const std::string& logged) {
    AppLog::tr(logged);
    auto self = shared_from_this();
    auto onError = std::move(_onError);
    clearLoaderInformation();
    if (onError) onError();
}

// Ends like fail(): the caller gets the same onError, and only the log tells a security refusal
// apart.
void MediaLoader::failSecurity(const std::string& reason) {
    AppLog::tr("SECURITY ERROR:", reason);
    auto self = shared_from_this();
    auto onError = std::move(_onError);
    clearLoaderInformation();
    if (onError) onError();
}

// A second call finds nothing left to cancel or erase. It needs a shared owner, as
// shared_from_this() throws without one.
void MediaLoader::clearLoaderInformation() {
    _deferred.cancel();
    if (_request) platform::HttpClient::instance().cancel(_request);
    _request = 0;
    _onComplete = nullptr;
    _onError = nullptr;
    _onProgress = nullptr;
    _path.clear();
    // Erasing may drop the last owner: do it last.
    auto it = pending().find(shared_from_this());
    if (it != pending().end()) pending().erase(it);
}
