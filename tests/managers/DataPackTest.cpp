/*
 * Runs the game's own loaders over the app folder in the build tree and then searches the log,
 * since a bad file is reported there and does not stop a load. Without a built pack, or without an
 * audio device for the sound test, the tests skip instead of failing.
 */
#include <gtest/gtest.h>

#include "AppLog.h"
#include "managers/Atlases.h"
#include "managers/Fonts.h"
#include "net/MediaLoader.h"
#include "platform/audio/MixerBackend.h"
#include "platform/core/Calls.h"
#include "platform/files/Files.h"
#include "platform/text/BitmapFont.h"
#include "platform/text/FontRegistry.h"

// The data pack the build makes: everything in it loads without a complaint.
class DataPackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Files::setAppDir(std::string(MATCH3_BINARY_DIR) + "/app");
        // The font list serves as the sign that a pack exists. TearDown runs after a skip too, so
        // its calls must cope with nothing having been loaded.
        if (!platform::Files::existsApp("embedded/fonts/fonts.json")) GTEST_SKIP() << "no data pack built";
        platform::Clocks::reset();
        platform::FontRegistry::reset();
        AppLog::clear();
    }
    void TearDown() override {
        Atlases::destroyALL();
        MediaLoader::reset();
        platform::AudioBackend::reset();
        platform::FontRegistry::reset();
        platform::Files::resetAppDir();
        platform::Clocks::reset();
    }
    // Takes the flag by reference because the load's callback sets it while the loop runs; the
    // turn limit ends a load that never finishes.
    static void run(bool& done) {
        for (int i = 0; i < 100000 && !done; ++i) platform::Clocks::runtime().advanceMs(1);
    }
};

TEST_F(DataPackTest, GraphicsFontsAndTextsLoadWhole) {
    Atlases::init();
    bool done = false;
    Atlases::loadLanguageAndStaticData([&] { done = true; });
    run(done);
    ASSERT_TRUE(done);
    // Must be cleared before the second load, or run would return at once on the flag left by the
    // first.
    done = false;
    Atlases::loadAllGraphics([&] { done = true; });
    run(done);
    ASSERT_TRUE(done);
    EXPECT_EQ(Atlases::loadedPercent(), 100);
    // Full progress proves little here, as broken files count towards it too. The log was emptied
    // in SetUp, so a complaint found now comes from these loads.
    for (const char* complaint : {"broken", "cannot", "has no picture", "no readable"})
        EXPECT_EQ(AppLog::text().find(complaint), std::string::npos) << AppLog::text();
    const std::vector<std::string> faces = {Fonts::BOOKMAN_FONT, Fonts::HELVETICA_FONT, Fonts::CENTURY_BOLD,
                                            Fonts::getbookmanFont(1), Fonts::getbookmanFont(7)};
    for (const auto& face : faces) EXPECT_TRUE(platform::FontRegistry::find(face)) << face;
    EXPECT_TRUE(Atlases::getObject("lang_ru"));
    EXPECT_TRUE(Atlases::getObject("store"));
}

TEST_F(DataPackTest, SoundBanksDecodeEverySound) {
    auto mixer = std::make_unique<platform::MixerBackend>();
    if (!mixer->open()) GTEST_SKIP() << "no audio device";
    // Ownership of the opened mixer passes to the backend, which is in place before a bank is
    // loaded.
    platform::AudioBackend::install(std::move(mixer));
    for (const char* bank : {"sounds/sounds_main.bank", "sounds/sounds_en.bank", "sounds/sounds_ru.bank"}) {
        // A pack may lack some of the banks; only those present are checked.
        if (!platform::Files::existsApp(bank)) continue;
        size_t sounds = 0;
        bool failed = false;
        MediaLoader::load(
            bank,
            [&](const MediaObject& o) {
                for (const auto& name : o->bank->names()) {
                    EXPECT_TRUE(o->bank->find(name)) << bank << " " << name;
                    ++sounds;
                }
            },
            [&] { failed = true; });
        platform::Clocks::runtime().advanceMs(1);
        EXPECT_FALSE(failed) << bank;
        // Also catches a load that called neither callback: failed would still be false, but no
        // sound would have been counted.
        EXPECT_GT(sounds, 0u) << bank;
    }
    EXPECT_EQ(AppLog::text().find("[SoundBank]"), std::string::npos) << AppLog::text();
}
