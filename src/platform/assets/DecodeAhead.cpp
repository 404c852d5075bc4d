#include "platform/assets/DecodeAhead.h"

#include <SDL.h>
#include <SDL_image.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "platform/assets/ImageDecoder.h"
#include "platform/files/Files.h"

namespace platform {
namespace {

struct Ahead {
    struct Picture {
        bool done = false;
        SDL_Surface* surface = nullptr;
    };
    std::mutex lock;
    std::condition_variable decoded;
    std::map<std::string, Picture, std::less<>> pictures;
    std::thread worker;

    ~Ahead() { clear(); }
    void clear() {
        if (worker.joinable()) worker.join();
        const std::lock_guard<std::mutex> hold(lock);
        for (auto& [file, p] : pictures) SDL_FreeSurface(p.surface);
        pictures.clear();
    }
};

Ahead& ahead() {
    static Ahead a;
    return a;
}

SDL_Surface* decodeFile(const std::string& file) {
    const auto bytes = Files::readFile(file);
    return bytes ? decodeRgbaSurface(*bytes) : nullptr;
}

}  // namespace

void DecodeAhead::start(std::vector<std::string> files) {
    Ahead& a = ahead();
    a.clear();
    std::vector<std::string> listed;
    {
        const std::lock_guard<std::mutex> hold(a.lock);
        for (auto& f : files)
            if (a.pictures.try_emplace(f).second) listed.push_back(std::move(f));
    }
    if (listed.empty()) return;
    // The decoder sets itself up on first use; done here, its worker and the loaders of the main
    // thread find it ready rather than setting it up at once.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    a.worker = std::thread([&a, files = std::move(listed)] {
        for (const auto& f : files) {
            SDL_Surface* s = decodeFile(f);
            const std::lock_guard<std::mutex> hold(a.lock);
            auto& p = a.pictures[f];
            p.surface = s;
            p.done = true;
            a.decoded.notify_all();
        }
        // The decoder reports failures through SDL's error text, which SDL keeps per thread; a thread
        // SDL did not start has to free it itself.
        SDL_TLSCleanup();
    });
}

bool DecodeAhead::take(const std::string& file, const std::function<void(const ImageRows&)>& use) {
    Ahead& a = ahead();
    SDL_Surface* s = nullptr;
    {
        std::unique_lock<std::mutex> hold(a.lock);
        auto it = a.pictures.find(file);
        if (it == a.pictures.end()) return false;
        a.decoded.wait(hold, [&] { return it->second.done; });
        s = it->second.surface;
        a.pictures.erase(it);
    }
    if (!s) return false;
    useRows(s, use);
    SDL_FreeSurface(s);
    return true;
}

size_t DecodeAhead::waiting() {
    Ahead& a = ahead();
    const std::lock_guard<std::mutex> hold(a.lock);
    return a.pictures.size();
}

void DecodeAhead::reset() {
    ahead().clear();
}

}  // namespace platform
