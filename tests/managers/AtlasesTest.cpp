/*
 * Drives picture, atlas, font and JSON loading over a temporary folder that takes the place of the
 * app directory. A test writes its files first, then starts a load that ends in a callback, and
 * turns the runtime clock by hand until that callback sets a flag. Textures, fonts, language and
 * clocks are static state shared by the whole process, so the fixture resets them around the
 * tests. What was loaded is then looked up by name, and problems met on the way are read back from
 * the log.
 */
#include "managers/Atlases.h"

#include <gtest/gtest.h>

#include <vector>

#include "AppLog.h"
#include "managers/Fonts.h"
#include "managers/Language.h"
#include "platform/app/TimeSource.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Calls.h"
#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"
#include "platform/files/Files.h"
#include "platform/text/FontRegistry.h"
#include "support/Pictures.h"
#include "support/TempDir.h"

class AtlasesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Clocks::reset();
        platform::Files::setAppDir(app.path());
        platform::FontRegistry::reset();
        Language::reset();
        AppLog::clear();
    }
    // Runs before the TempDir member is destroyed, so the app directory is pointed away from the
    // folder while that folder still exists.
    void TearDown() override {
        Atlases::destroyALL();
        platform::FontRegistry::reset();
        Language::reset();
        platform::Files::resetAppDir();
        platform::Clocks::reset();
    }
    // An atlas picture of 30 x 10 with regions of 10 x 10 named in the given order, left to right.
    void writeAtlas(const std::string& name, const std::vector<std::string>& regions) {
        // The picture is exactly as wide as its regions need: three names give 30 x 10, with
        // regions at x 0, 10 and 20, the last ending on the right edge.
        app.write("atlases/" + name + ".png", pngBytes(static_cast<int>(regions.size()) * 10, 10));
        std::string xml = "<TextureAtlas imagePath=\"" + name + ".png\">";
        for (size_t i = 0; i < regions.size(); ++i)
            xml += "<SubTexture name=\"" + regions[i] + "\" x=\"" + std::to_string(i * 10) +
                   "\" y=\"0\" width=\"10\" height=\"10\"/>";
        app.write("xml_atlases/" + name + ".xml", xml + "</TextureAtlas>");
    }
    // Loading goes on only as the clock advances, so this turns it 1 ms at a time. A load that
    // never calls back fails after 1000 turns instead of hanging the run.
    void loadGraphics() {
        bool done = false;
        Atlases::loadAllGraphics([&] { done = true; });
        for (int i = 0; i < 1000 && !done; ++i) platform::Clocks::runtime().advanceMs(1);
        ASSERT_TRUE(done);
    }
    TempDir app;
};

TEST_F(AtlasesTest, SingleTexturesComeBeforeAtlasRegions) {
    // The name "shared" is given twice, once to a region 10 wide and once to a picture 7 wide, so
    // the width alone tells which of them was found.
    writeAtlas("pieces", {"speck_1", "shared"});
    app.write("atlases/shared.png", pngBytes(7, 7));
    loadGraphics();
    EXPECT_EQ(Atlases::getTexture("shared").width(), 7) << "the single picture wins";
    EXPECT_EQ(Atlases::getTexture("speck_1").region().x, 0);
    // An unknown name yields an empty texture or image that tests false, so callers can check the
    // result.
    EXPECT_FALSE(Atlases::getTexture("missing"));
    EXPECT_FALSE(Atlases::getImageFromTexture("missing"));
    auto img = Atlases::getImageFromTexture("speck_1");
    ASSERT_TRUE(img);
    EXPECT_FLOAT_EQ(img->alpha(), 0.9999f);
    // Textures can also be added by hand under a name of any form. The buffer is 2 x 2 pixels of 4
    // bytes, hence 16.
    Atlases::addTexture("http://pic/1.jpg",
                        platform::Texture::fromPixels(2, 2, std::vector<uint8_t>(16, 255).data()));
    EXPECT_EQ(Atlases::getTexture("http://pic/1.jpg").width(), 2);
}

TEST_F(AtlasesTest, ClipFramesFollowTheirNamesWhateverTheCase) {
    // Written out of name order: a2 lies at x 0, A1 at 10 and a3 at 20. Frames sorted by name
    // therefore read 10, 0, 20, while frames in file order would read 0, 10, 20.
    writeAtlas("sparkle", {"a2", "A1", "a3"});
    loadGraphics();
    auto clip = Atlases::getClip("sparkle");
    ASSERT_TRUE(clip);
    // Without a second argument a clip runs at 24 frames a second; the later call passes 12 and
    // gets 12.
    EXPECT_EQ(clip->fps(), 24);
    std::vector<float> xs;
    for (int f = 0; f < clip->numFrames(); ++f) {
        clip->setCurrentFrame(f);
        xs.push_back(clip->texture().region().x);
    }
    EXPECT_EQ(xs, (std::vector<float>{10, 0, 20})) << "A1, a2, a3";
    EXPECT_EQ(Atlases::getClip("sparkle", 12)->fps(), 12);
    EXPECT_FALSE(Atlases::getClip("no_such_atlas"));
}

TEST_F(AtlasesTest, RegionsOutsideTheirPictureAreLeftOutWithALogLine) {
    app.write("atlases/frame.png", pngBytes(30, 10));
    // The picture is 30 wide, so "fits" ends exactly on the edge (20 + 10) and is kept, while
    // "past_the_edge" would end at 35. A bounds check on the far edge alone is not enough:
    // comparisons with NaN are false, and the negative width ends at 5 - 5 = 0, inside the
    // picture.
    app.write("xml_atlases/frame.xml", R"(<TextureAtlas imagePath="frame.png">
        <SubTexture name="fits" x="20" y="0" width="10" height="10"/>
        <SubTexture name="past_the_edge" x="25" y="0" width="10" height="10"/>
        <SubTexture name="before_the_edge" x="-1" y="0" width="5" height="5"/>
        <SubTexture name="huge" x="0" y="0" width="1e9" height="1e9"/>
        <SubTexture name="not_a_number" x="0" y="0" width="nan" height="5"/>
        <SubTexture name="no_size" x="0" y="0"/>
        <SubTexture name="negative" x="5" y="5" width="-5" height="5"/>
    </TextureAtlas>)");
    loadGraphics();
    EXPECT_EQ(Atlases::getTexture("fits").width(), 10);
    for (const char* gone :
         {"past_the_edge", "before_the_edge", "huge", "not_a_number", "no_size", "negative"})
        EXPECT_FALSE(Atlases::getTexture(gone)) << gone;
    EXPECT_NE(AppLog::text().find("past_the_edge outside its picture"), std::string::npos);
}

TEST_F(AtlasesTest, GraphicsProgressReachesOneHundredPercentDespiteBrokenFiles) {
    writeAtlas("ok", {"x"});
    app.write("atlases/broken.png", "not a picture");
    app.write("xml_atlases/orphan.xml", "<TextureAtlas imagePath=\"gone.png\"/>");
    app.write("fnt/Broken.fnt", "<font>");
    app.write("EXT1_Android_all/tex.atf", "compressed");
    app.write("xml/extra.xml", "<Whatever/>");
    // The listener is added before the load starts, so the sums below cover the progress from its
    // first step.
    int points = 0, events = 0;
    double shares = 0;
    auto sub =
        Atlases::instance().events().add(PreloaderEvent::PRELOADER_CHANGE, [&](const PreloaderEvent& e) {
            points += e.points;
            shares += e.nextStepPercent;
            ++events;
        });
    loadGraphics();
    // Files that cannot be used still earn their share of the points. Were they passed over, the
    // sum would stop short and a progress bar would never fill.
    EXPECT_EQ(points, PreloaderEvent::POINTS_PER_LOAD);
    EXPECT_EQ(Atlases::loadedPercent(), 100);
    // The shares are fractions added up as doubles, so rounding calls for a tolerance around 1.
    EXPECT_NEAR(shares, 1.0, 1e-9);
    EXPECT_GT(events, 2);
    EXPECT_TRUE(Atlases::getTexture("x"));
    for (const char* logged :
         {"broken picture atlases/broken.png", "has no picture gone", "broken font fnt/Broken.fnt"})
        EXPECT_NE(AppLog::text().find(logged), std::string::npos) << logged;
}

TEST_F(AtlasesTest, EmptyFoldersStillCompleteAtFullProgress) {
    // No file is written here, so there is nothing to count, yet the callback must come and the
    // percentage must end at 100.
    loadGraphics();
    EXPECT_EQ(Atlases::loadedPercent(), 100);
}

// A turn's share of a frame is measured on the frame loop's time, not the machine's: a loop driven
// by hand loads the same files in each turn however busy the machine is.
TEST_F(AtlasesTest, AQueueTurnSpendsItsShareOfTheFrameOnTheLoopsTime) {
    // Time moves 5 ms with each reading and not otherwise, so the number of files in a turn
    // depends only on how often the queue looks at the clock.
    struct FiveMsARead final : platform::TimeSource {
        int64_t now = 0;
        int64_t nowMicros() override { return now += 5000; }
    } time;
    for (int k = 0; k < 5; ++k) app.write("json/o" + std::to_string(k) + ".json", "{}");
    platform::setLoopTime(&time);
    platform::AssetManager assets;
    assets.enqueueFolder("json");
    size_t loaded = 0;
    bool done = false;
    // The progress callback is used as a file counter; its argument is not needed.
    assets.loadQueue([&](double) { ++loaded; }, [&] { done = true; });
    std::vector<size_t> perTurn;
    for (int i = 0; i < 10 && !done; ++i) {
        const size_t before = loaded;
        platform::Clocks::runtime().advanceMs(1);
        perTurn.push_back(loaded - before);
    }
    // The time source is a local of this test, so the loop must let go of it before the test
    // returns, or it would keep a dangling pointer.
    platform::setLoopTime(nullptr);
    EXPECT_TRUE(done);
    // The second check of a turn reads 10 ms after its start, past its 8 ms.
    EXPECT_EQ(perTurn, (std::vector<size_t>{2, 2, 1}));
}

TEST_F(AtlasesTest, LanguageTablesComeFromTheLoadedFolder) {
    app.write("lang/lang_en.json", R"({"play": "Play"})");
    // This table starts with a UTF-8 byte order mark, which the reader has to skip before the JSON
    // begins.
    app.write("lang/lang_ru.json", "\xEF\xBB\xBF{\"play\": \"Играть\"}");
    app.write("settings/levels.json", "[{\"id\": 1}]");
    bool done = false;
    Atlases::loadLanguageAndStaticData([&] { done = true; });
    for (int i = 0; i < 100 && !done; ++i) platform::Clocks::runtime().advanceMs(1);
    ASSERT_TRUE(done);
    EXPECT_EQ(Language::getString("play"), "Play");
    // A loaded file is found by its bare name, without folder or extension.
    EXPECT_EQ((*Atlases::getObject("levels"))[0]["id"], 1);
    Language::reset();
    // The locale has to be set before updateLanguage, which then fills the texts from the Russian
    // table without a second load.
    Language::setSystemLanguage("ru-RU");
    Atlases::updateLanguage();
    EXPECT_EQ(Language::getString("play"), "Играть");
}

TEST(Fonts, BookmanFontNames) {
    // Zero and a missing argument both mean font 5; the other numbers shown go into the name as
    // they are.
    const std::pair<unsigned, const char*> cases[] = {
        {0, "Bookman_5"}, {1, "Bookman_1"}, {3, "Bookman_3"}, {7, "Bookman_7"}};
    for (const auto& [n, name] : cases) EXPECT_EQ(Fonts::getbookmanFont(n), name);
    EXPECT_EQ(Fonts::getbookmanFont(), "Bookman_5");
}
