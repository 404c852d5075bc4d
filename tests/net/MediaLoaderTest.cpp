/*
 * Loads pictures and sound banks by path or web address and checks the callbacks, the cache and
 * the log. A load reports into a Calls, and the tests run the later turns with settle() before
 * they read it. The web tests also start an HTTP server on its own thread; its answers take real
 * time, so they settle repeatedly with short sleeps.
 */
#include "net/MediaLoader.h"

#include <httplib.h>

#include <thread>

#include "platform/net/HttpClient.h"
#include "support/Pictures.h"
#include "support/SoundFixture.h"

class MediaLoaderTest : public SoundFixture {
  protected:
    struct Calls {
        int completed = 0, failed = 0;
        MediaObject content;
    };
    // Both callbacks hold the Calls by reference, so it must live until the load has answered or
    // was cancelled. The loader returned is the handle for cancelling, and it is null when there
    // is nothing left to cancel.
    std::shared_ptr<MediaLoader> load(const std::string& path, Calls& calls) {
        return MediaLoader::load(
            path,
            [&calls](const MediaObject& o) {
                ++calls.completed;
                calls.content = o;
            },
            [&calls] { ++calls.failed; });
    }
};

TEST_F(MediaLoaderTest, LoadedPictureIsCachedByItsPath) {
    app.write("gui_mobile/hd/maps/map_1.jpg", pngBytes(3, 2));
    Calls first;
    auto loader = load("gui_mobile/hd/maps/map_1.jpg", first);
    ASSERT_TRUE(loader);
    EXPECT_EQ(first.completed, 0) << "the answer comes on a later turn";
    settle();
    ASSERT_EQ(first.completed, 1);
    ASSERT_TRUE(first.content->bitmap);
    EXPECT_EQ(first.content->bitmap->width, 3);
    EXPECT_EQ(first.content->bitmap->pixel(2, 1)[0], 0xff);
    EXPECT_EQ(MediaLoader::getObject("gui_mobile/hd/maps/map_1.jpg"), first.content);
    // The added "./" names the same file but is a different key, so the cache does not find it.
    EXPECT_FALSE(MediaLoader::getObject("gui_mobile/hd/maps/./map_1.jpg")) << "by exact path text";

    Calls again;
    // A cached picture completes inside the call, which is why no settle() stands before the next
    // check.
    EXPECT_FALSE(load("gui_mobile/hd/maps/map_1.jpg", again)) << "nothing to cancel";
    EXPECT_EQ(again.completed, 1) << "at once";
    EXPECT_EQ(again.content, first.content);
    EXPECT_FALSE(MediaLoader::load(""));
    EXPECT_EQ(MediaLoader::pendingCount(), 0u);
}

TEST_F(MediaLoaderTest, CancelledLoadCallsNothingAndCachesNothing) {
    app.write("gui_mobile/hd/comics/1.png", pngBytes(1, 1));
    Calls calls;
    auto loader = load("gui_mobile/hd/comics/1.png", calls);
    // The cancel comes before the first settle(), while the answer is still outstanding;
    // afterwards neither callback may run.
    loader->clearLoaderInformation();
    settle();
    EXPECT_EQ(calls.completed + calls.failed, 0);
    EXPECT_FALSE(MediaLoader::getObject("gui_mobile/hd/comics/1.png"));
    EXPECT_EQ(MediaLoader::pendingCount(), 0u);
}

TEST_F(MediaLoaderTest, MissingBrokenAndRefusedPathsCallOnError) {
    app.write("gui_mobile/hd/broken.png", "not a picture");
    TempDir outside;
    outside.write("secret.png", pngBytes(1, 1));
    // The link lies inside the app folder but leads out of it, so "link/secret.png" has no ".." in
    // its text and must still be refused.
    std::filesystem::create_directory_symlink(outside.path(), app / "link");
    // Pairs a path with the text its failure must leave in the log. "gui_mobile/../../secret.png"
    // goes one folder down and two up, so it ends beside the app folder, not in it.
    const std::pair<std::string, std::string> cases[] = {
        {"gui_mobile/hd/comics/404.png", "FILE NOT EXIST: gui_mobile/hd/comics/404.png"},
        {"gui_mobile/hd/broken.png", "IO ERROR:not a picture"},
        {(outside / "secret.png").string(), "REFUSED PATH"},
        {"../secret.png", "REFUSED PATH"},
        {"gui_mobile/../../secret.png", "REFUSED PATH"},
        {"link/secret.png", "REFUSED PATH"},
        {"httpfiles/a.png", "SECURITY ERROR: only http and https"},
        {"http:/a.png", "SECURITY ERROR: only http and https"},
        {"ftp://example.com/a.png", "FILE NOT EXIST"},  // not a web address: a file name, and none
    };
    for (const auto& [path, logged] : cases) {
        // Several cases expect the same text, so a line left from an earlier round would let a
        // later one pass wrongly.
        AppLog::clear();
        Calls calls;
        load(path, calls);
        settle();
        EXPECT_EQ(calls.failed, 1) << path;
        EXPECT_EQ(calls.completed, 0) << path;
        EXPECT_NE(AppLog::text().find(logged), std::string::npos) << path << "\n" << AppLog::text();
        EXPECT_FALSE(MediaLoader::getObject(path));
    }
    EXPECT_EQ(MediaLoader::pendingCount(), 0u);
}

TEST_F(MediaLoaderTest, SoundBankJoinsTheSharedRegistry) {
    writeBank("sounds_main", {"Switch1", "LvlWin1"});
    Calls calls;
    load("sounds/sounds_main.bank", calls);
    settle();
    ASSERT_EQ(calls.completed, 1);
    EXPECT_EQ(calls.content->bank->size(), 2u);
    // The sound is found in the shared registry by its own name, without naming the bank it came
    // from.
    EXPECT_TRUE(MediaLoader::appDomain().find("LvlWin1"));
}

// Adds a loopback HTTP server to the picture tests. The handlers run on the server's thread and
// read png, which is filled before that thread starts and not changed afterwards.
class MediaLoaderWeb : public MediaLoaderTest {
  protected:
    void SetUp() override {
        MediaLoaderTest::SetUp();
        png = pngBytes(4, 4);
        server.Get("/p.png", [this](const httplib::Request&, httplib::Response& r) {
            r.set_content(png, "image/png");
        });
        server.Get("/big.png", [](const httplib::Request&, httplib::Response& r) {
            // One byte above the limit is the smallest body that must be refused.
            r.set_content(std::string(MediaLoader::MAX_PICTURE_BYTES + 1, 'x'), "image/png");
        });
        // Binding here, before the thread starts, makes the port chosen by the system known to
        // url() without waiting for the other thread.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        platform::HttpClient::reset();  // closes the kept-alive connections the server waits on
        server.stop();
        // The join must follow stop(), because the thread's listen call returns only once the
        // server is stopped.
        thread.join();
        MediaLoaderTest::TearDown();
    }
    void waitFor(const Calls& calls) {
        // Gives up quietly after 2000 rounds of at least 2 ms, about four seconds; the checks in
        // the calling test then report the missing answer.
        for (int i = 0; i < 2000 && calls.completed + calls.failed == 0; ++i) {
            settle();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    std::string url(const std::string& p) const { return "http://127.0.0.1:" + std::to_string(port) + p; }
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::string png;
};

TEST_F(MediaLoaderWeb, PicturesComeFromHttpAddresses) {
    Calls ok, missing, big;
    // The three loads are under way together, so waiting for one may already bring in the answers
    // of the others.
    load(url("/p.png"), ok);
    load(url("/none.png"), missing);
    load(url("/big.png"), big);
    waitFor(ok);
    waitFor(missing);
    waitFor(big);
    ASSERT_EQ(ok.completed, 1);
    EXPECT_EQ(ok.content->bitmap->width, 4);
    EXPECT_EQ(MediaLoader::getObject(url("/p.png")), ok.content);
    EXPECT_EQ(missing.failed, 1);
    EXPECT_EQ(big.failed, 1);
    // No handler is registered for /none.png, so the server itself answers 404.
    EXPECT_NE(AppLog::text().find("IO ERROR:HTTP status 404"), std::string::npos);
    EXPECT_NE(AppLog::text().find("larger than"), std::string::npos);
    EXPECT_EQ(MediaLoader::pendingCount(), 0u);
}

TEST_F(MediaLoaderWeb, CancelledDownloadIsIgnored) {
    Calls calls;
    auto loader = load(url("/p.png"), calls);
    loader->clearLoaderInformation();
    // There is no callback to wait for, so 50 rounds of at least 2 ms give a late answer about 100
    // ms to show up.
    for (int i = 0; i < 50; ++i) {
        settle();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(calls.completed + calls.failed, 0);
    EXPECT_FALSE(MediaLoader::getObject(url("/p.png")));
    EXPECT_EQ(platform::HttpClient::instance().pending(), 0u);
}
