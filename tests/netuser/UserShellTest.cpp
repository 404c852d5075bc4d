/*
 * Drives User records through a UserShell whose sound and media calls are inherited, while views
 * are fakes and textures sit in maps the tests can read. One test changes a record's sound setting
 * and watches a playing effect. The other serves a picture over loopback HTTP, asks for two
 * photos, waits for the loads to finish and compares the calls each view logged.
 */
#include "netuser/UserShell.h"

#include <httplib.h>

#include <thread>

#include "netuser/FakeUserShell.h"
#include "platform/draw/Bitmap.h"
#include "platform/net/HttpClient.h"
#include "support/Pictures.h"
#include "support/SoundFixture.h"

// The shell's own calls (sound manager, media loader) under a player record; photo views and
// textures come from the test, as the UI kit will add them.
class UserShellTest : public SoundFixture {
  protected:
    class ViewsShell final : public UserShell {
      public:
        std::shared_ptr<UserPhotoView> newPhotoView() override { return std::make_shared<FakePhotoView>(); }
        // Checks with count first, because operator[] alone would insert an empty entry for an
        // unknown address.
        Texture getTexture(const std::string& url) override {
            return textures.count(url) ? textures[url] : Texture{};
        }
        // Keeps the picture beside its texture, so a test can check the decoded size as well as
        // what the view shows.
        Texture addTexture(const std::string& url, const Picture& picture) override {
            pictures[url] = picture;
            return textures[url] =
                       platform::Texture::fromPixels(picture->width, picture->height, picture->rgba.data());
        }
        std::map<std::string, Texture> textures;
        std::map<std::string, Picture> pictures;
    };

    void SetUp() override {
        SoundFixture::SetUp();
        shell = std::make_shared<ViewsShell>();
        User::setShell(shell);
    }
    void TearDown() override {
        User::setShell(nullptr);
        platform::HttpClient::reset();
        // The thread is joinable only if serve() ran. Destroying a joinable std::thread ends the
        // program, and join() returns only once stop() has ended the listening.
        if (thread.joinable()) {
            server.stop();
            thread.join();
        }
        SoundFixture::TearDown();
    }
    void serve() {
        server.Get("/p.png", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(pngBytes(4, 3), "image/png");
        });
        // Binding before the thread starts means url() already has the real port when serve()
        // returns.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::string url(const std::string& p) const { return "http://127.0.0.1:" + std::to_string(port) + p; }
    // Gives up without failing after 2000 rounds, at least 4 seconds of sleep, so a stuck load
    // shows up in the caller's expectations.
    void waitWhileLoading() {
        for (int i = 0; i < 2000 && MediaLoader::pendingCount() > 0; ++i) {
            settle();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    std::shared_ptr<ViewsShell> shell;
    httplib::Server server;
    std::thread thread;
    int port = 0;
};

TEST_F(UserShellTest, SoundSwitchedOffStopsThePlayingEffects) {
    writeBank("sounds_main", {"Switch1"});
    Sounds::loadResource({});
    settle();
    Sounds::playEffect("Switch1", true, true);
    ASSERT_TRUE(Sounds::isPlaying("Switch1"));
    User user;
    user.loadFromObject({{"sound", 1}});
    EXPECT_TRUE(Sounds::isPlaying("Switch1"));
    user.loadFromObject({{"sound", 0}});
    EXPECT_FALSE(Sounds::isPlaying("Switch1"));
}

TEST_F(UserShellTest, AWebPhotoArrivesAsAPictureAndAMissingOneDestroysItsView) {
    serve();
    User user;
    user.loadFromObject({{"photo_100", url("/p.png")}});
    auto shown = user.userpic();
    // The record moves to another address before the first load is waited for, yet the first view
    // must still get its own picture.
    user.loadFromObject({{"photo_100", url("/none.png")}});
    auto missing = user.userpic();
    waitWhileLoading();

    auto& view = FakeUserShell::view(shown);
    ASSERT_EQ(view.calls, (std::vector<std::string>{"loading", "loaded", "photo"}));
    EXPECT_EQ(view.shown.width(), 4);
    EXPECT_EQ(shell->pictures[url("/p.png")]->height, 3);
    // The server has a handler for /p.png only, so this request is answered with 404.
    EXPECT_EQ(FakeUserShell::view(missing).calls, (std::vector<std::string>{"loading", "destroyed"}));
}
