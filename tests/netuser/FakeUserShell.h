#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "netuser/User.h"

// A photo view that writes down what it was asked to do.
class FakePhotoView final : public UserPhotoView {
  public:
    void addPhoto(const Texture& texture) override {
        note("photo");
        shown = texture;
    }
    void addLoadingAnimation() override { note("loading"); }
    void removeLoadingAnimation() override { note("loaded"); }
    void addDefaultAva() override { note("default"); }
    void destroyUserPhoto() override {
        note("destroyed");
        _destroyed = true;
    }
    bool isDestroyed() const override { return _destroyed; }

    std::vector<std::string> calls;
    Texture shown;

  private:
    void note(const char* what) {
        // A destroyed view must never be touched again.
        calls.push_back(_destroyed ? std::string("AFTER_DESTROY:") + what : std::string(what));
    }
    bool _destroyed = false;
};

// The shell as the player record sees it: the sound manager's calls, a texture registry, photo views
// and a picture loader whose loads the test finishes by hand.
class FakeUserShell final : public UserShell {
  public:
    struct Load {
        std::string url;
        std::function<void(Picture)> onComplete;
        std::function<void()> onError;
    };

    void stopAllSounds() override { ++stopAllCalls; }
    void playMusic() override { ++playMusicCalls; }
    std::shared_ptr<UserPhotoView> newPhotoView() override { return std::make_shared<FakePhotoView>(); }
    Texture getTexture(const std::string& url) override {
        const auto it = textures.find(url);
        return it == textures.end() ? Texture{} : it->second;
    }
    Texture addTexture(const std::string& url, const Picture& picture) override {
        ++texturesMade;
        return textures[url] =
                   platform::Texture::fromPixels(picture->width, picture->height, picture->rgba.data());
    }
    void loadPicture(const std::string& url, std::function<void(Picture)> onComplete,
                     std::function<void()> onError) override {
        loads.push_back({url, std::move(onComplete), std::move(onError)});
    }

    // A picture told from others by its width.
    static Picture picture(int width) { return std::make_shared<const platform::Bitmap>(width, 1); }
    static Texture textureOf(int width) {
        const platform::Bitmap b(width, 1);
        return platform::Texture::fromPixels(b.width, b.height, b.rgba.data());
    }
    static FakePhotoView& view(const std::shared_ptr<UserPhotoView>& v) {
        return dynamic_cast<FakePhotoView&>(*v);
    }

    int stopAllCalls = 0;
    int playMusicCalls = 0;
    int texturesMade = 0;
    std::map<std::string, Texture> textures;
    std::vector<Load> loads;
};
