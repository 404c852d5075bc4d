/*
 * Starts the game on the built data pack, checks the order of its first log lines, then steps
 * frames until the menu shows. On the way a listener on the preloader's change event collects the
 * loading screen's text at each report and takes one picture; the collected texts are judged only
 * after the menu is reached. Both pictures go to a folder under the build directory.
 */
#include <regex>

#include "UI/Menu.h"
#include "UI/elements/ProportionTextField.h"
#include "platform/text/TextField.h"
#include "support/GameFixture.h"

// The game started headless on the data pack the build makes, from the first log line to the menu.
class Match3BootTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (!packBuilt()) GTEST_SKIP() << "no data pack built at " << pack();
        // Saved before the test body starts the game: the log is expected to name "en", and
        // percentOf reads only the English loading text.
        LocalConnection::saveData(LocalConnection::LOCAL_LANGUAGE, "en");
    }
    // The whole text must fit, so "Loading: 42%" gives 42, while "Loading: 4.5%" or any other
    // wording gives -1, which the test takes as a failure.
    static int percentOf(const std::string& text) {
        std::smatch m;
        static const std::regex shape("Loading: (\\d+)%");
        return std::regex_match(text, m, shape) ? std::stoi(m[1]) : -1;
    }
    static std::filesystem::path shots() {
        const auto dir = std::filesystem::path(MATCH3_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(dir);
        return dir;
    }
};

TEST_F(Match3BootTest, LogsTheDeviceAndLoadsToTheMenuWithRisingProgress) {
    start(pack());
    const std::vector<std::string> expected = {"[[object Match3]] START GAME",
                                               "DEVICE INFO:",
                                               "\t\tOS: Linux",
                                               "\t\tVIEW LANGUAGE: en",
                                               "VERSION APP:",
                                               std::string("\t\t") + Match3::version(),
                                               "ORIENTATION:",
                                               "\t\tdefault default",
                                               "SCREEN SIZE:",
                                               "\t\t640 960",
                                               "[Match3] onRootCreated",
                                               "[Match3] redrawDisplay :: default",
                                               "[Match3] redrawDisplay :: new sizes :: 640 960"};
    const auto lines = logLines();
    auto at = lines.begin();
    // Each search goes on from the line found last, so other lines may stand in between but the
    // order must hold. That line itself is searched again, so two equal entries in a row would
    // both be met by one log line.
    for (const auto& want : expected) {
        at = std::find(at, lines.end(), want);
        ASSERT_NE(at, lines.end()) << "missing, or out of order: \"" << want << "\"\n" << AppLog::text();
    }

    // Every progress report shows in the text, in whole points, rising to 100. The pack may load within
    // one frame, so the picture is taken from inside a report.
    std::vector<std::string> texts;
    bool shot = false;
    auto sub = Atlases::instance().events().add(PreloaderEvent::PRELOADER_CHANGE, [&](const PreloaderEvent&) {
        LoadingScreen* s = LoadingScreen::instance();
        if (!s) return;
        texts.push_back(s->percentText()->text());
        // Waits for 15 so that the picture shows a load under way. The flag takes the snapshot's
        // own result, so a picture that failed is tried again at the next report.
        if (!shot && percentOf(s->percentText()->text()) >= 15) {
            EXPECT_EQ(s->versionText()->text(), Match3::version());
            shot = driver->snapshot((shots() / "loading_screen.png").string());
        }
    });
    ASSERT_TRUE(stepUntil([&] { return view().isScreenMenu(); })) << AppLog::text();
    EXPECT_TRUE(shot);
    ASSERT_FALSE(texts.empty());
    int last = 0, inBetween = 0;
    for (const auto& t : texts) {
        const int n = percentOf(t);
        ASSERT_GE(n, 0) << t;
        EXPECT_GE(n, last) << t;
        // Reports of 0 and 100 are left out, so a load that jumps from one to the other counts
        // nothing here. Equal reports in a row are allowed, and each of them counts.
        inBetween += n > 0 && n < 100 ? 1 : 0;
        last = n;
    }
    EXPECT_EQ(last, 100);
    EXPECT_GT(inBetween, 10) << "the percentage should climb through the load";
    // Reaching the menu is not enough: a load that got there but logged one of these words fails
    // too.
    for (const char* complaint : {"broken", "cannot", "missing"})
        EXPECT_FALSE(logHas(complaint)) << complaint << "\n" << AppLog::text();

    // The menu, once its transition and first frames have passed.
    driver->stepFrames(90);
    EXPECT_TRUE(Menu::instance());
    EXPECT_TRUE(driver->snapshot((shots() / "menu.png").string()));
}
