#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UI/elements/CheckButton.h"
#include "UI/elements/PlayNowButton.h"
#include "UI/elements/ProportionTextField.h"
#include "helpers/WindowHelper.h"
#include "logicGame/MainGame.h"
#include "logicGame/StaticData.h"
#include "logicGame/tutorial/PersAvatar.h"
#include "logicGame/tutorial/PersText.h"
#include "logicGame/tutorial/Tutorial.h"
#include "logicGame/view/panels/BoosterAcceptPanel.h"
#include "logicGame/view/panels/BoosterItem.h"
#include "logicGame/view/panels/LeftPanel.h"
#include "logicGame/view/panels/RichieTasksPanel.h"
#include "logicGame/view/panels/TaskItem.h"
#include "managers/Episodes.h"
#include "managers/Language.h"
#include "net/LocalConnection.h"
#include "netuser/User.h"
#include "support/LevelFixture.h"
#include "support/LevelPlayer.h"

using nlohmann::json;

namespace {

struct Size {
    int width;
    int height;
    const char* shape;
};
const Size kSizes[] = {{640, 960, "upright"}, {960, 640, "wide"}};

// The text keys of a level's steps, in order.
std::vector<std::string> stepTexts(const json& level) {
    std::vector<std::string> out;
    for (const json& step : level["tutor_steps"]) out.push_back(step.value("text", ""));
    return out;
}

}  // namespace

// The tutorials of the shipped levels, played by touch through the real screens as a new player
// meets them.
class ShippedTutorialsTest : public LevelFixture {
  protected:
    void SetUp() override {
        LevelFixture::SetUp();
        platform::Files::clearRedirects();
    }
    // A player who has reached the level, so that its boosters are open as on the map.
    static void reach(int level) {
        Match3::user().setLevel(level);
        Episodes::updateCurrentEpisode(level);
    }
    void begin(int id) {
        view().startUserLevel(packLevel(id), 0);
        ASSERT_TRUE(MainGame::instance() && MainGame::instance()->levelInfo()) << AppLog::text();
        ASSERT_TRUE(stepUntil(LevelPlayer::waiting, 900)) << AppLog::text();
    }
    void leave() {
        MainGame::instance()->looseGame("exit");
        ASSERT_TRUE(stepUntil([] { return !MainGame::instance(); }, 3000)) << AppLog::text();
        driver->stepFrames(120);
    }
    // The shown step's guide stands wholly on the screen, off everything the step lights, and says
    // the step's text, readable: not a raw key, and not shrunk below three quarters of its size.
    void expectGuide(const std::string& textKey) {
        Tutorial* t = Tutorial::instance();
        ASSERT_TRUE(t && t->character());
        const platform::Rect at = t->character()->bounds(t);
        EXPECT_TRUE(at.x >= 0 && at.y >= 0 && at.right() <= float(Dimansion::width()) &&
                    at.bottom() <= float(Dimansion::height()))
            << at.x << "," << at.y << " " << at.width << "x" << at.height;
        for (platform::DisplayObject* o : t->focusedObjects())
            EXPECT_TRUE(at.intersection(o->bounds(t)).empty()) << "the guide covers " << o->name();
        PersText* cloud = t->character()->text();
        ASSERT_TRUE(cloud && cloud->field());
        const ProportionTextField& field = *cloud->field();
        EXPECT_NE(Language::getString(textKey), textKey) << "no text for " << textKey;
        EXPECT_EQ(field.text(), Language::getString(textKey));
        EXPECT_GE(field.usedFontSize(), 0.75f * field.fontSize()) << textKey << " is squeezed into its cloud";
    }
    // Plays the level by touch, as the steps ask, until its tutorial is over: every step is shown,
    // in order from `from`, with its guide, and photographed. The number of the last step seen.
    int playThroughTutorial(int id, const std::string& tag, int from = 0) {
        const std::vector<std::string> texts = stepTexts(*packLevel(id));
        LevelPlayer player(*driver);
        int seen = from;
        // A tap the layer caught (it catches after a touch beside the focus) leaves its step shown:
        // the player taps again.
        for (int acts = 0; acts < 20 && Tutorial::instance(); ++acts) {
            // A step that shows a move is answered once the board waits for it.
            const bool shown = stepUntil(
                [&] {
                    const Tutorial* t = Tutorial::instance();
                    return !t || (t->isOnScreen() && (t->stepIndex() == seen || t->stepIndex() == seen - 1) &&
                                  (t->matchedCount() != 2 || LevelPlayer::waiting()));
                },
                1500);
            EXPECT_TRUE(shown) << "level " << id << ": step " << seen + 1 << " never showed";
            if (!shown || !Tutorial::instance()) break;
            if (Tutorial::instance()->stepIndex() == seen) {
                SCOPED_TRACE("level " + std::to_string(id) + ", step " + std::to_string(seen + 1));
                expectGuide(texts[size_t(seen)]);
                if (Tutorial::instance()->matchedCount() == 2) {
                    EXPECT_TRUE(Tutorial::instance()->cursor());
                }
                EXPECT_TRUE(driver->snapshot((shots() / ("tutorial_level" + std::to_string(id) + "_step" +
                                                         std::to_string(seen + 1) + "_" + tag + ".png"))
                                                 .string()));
                ++seen;
            }
            if (!player.move()) {
                ADD_FAILURE() << "nothing to do on step " << Tutorial::instance()->stepIndex() + 1;
                break;
            }
        }
        EXPECT_FALSE(Tutorial::instance()) << "level " << id << ": the tutorial is still on";
        return seen;
    }
    static int stepCount(int id) { return int((*packLevel(id))["tutor_steps"].size()); }
    // Finished, the tutorial is stored on the device, and a replay of the level shows none.
    void expectStoredAndNotShownAgain(int id) {
        EXPECT_EQ(LocalConnection::loadData(LocalConnection::DATA_TUTORIAL), (json{{std::to_string(id), 1}}));
        ASSERT_TRUE(stepUntil([] { return !MainGame::instance() || LevelPlayer::waiting(); }, 1500));
        leave();
        begin(id);
        EXPECT_FALSE(Tutorial::instance()) << "a finished tutorial never shows again";
    }
    // A fresh device in each window shape, on the level; `play` meets its tutorial.
    template <class Play>
    void inEachShape(int id, Play play) {
        for (const Size& size : kSizes) {
            SCOPED_TRACE(size.shape);
            boot(size.width, size.height);
            reach(id);
            begin(id);
            ASSERT_TRUE(Tutorial::instance()) << "a fresh device shows the tutorial";
            play(size.shape);
            expectStoredAndNotShownAgain(id);
            TearDown();
            SetUp();
        }
    }
};

TEST_F(ShippedTutorialsTest, TheFirstLevelTeachesThreeMovesAndStoresItsTutorialOnce) {
    inEachShape(1, [&](const std::string& shape) { EXPECT_EQ(playThroughTutorial(1, shape), 3); });
}

TEST_F(ShippedTutorialsTest, TheSecondLevelShowsTheFourInARowThatMakesAStripedPiece) {
    inEachShape(2, [&](const std::string& shape) { EXPECT_EQ(playThroughTutorial(2, shape), stepCount(2)); });
}

TEST_F(ShippedTutorialsTest, TheSixthLevelExplainsTheSecondaryTaskItsTutorialSets) {
    const auto secondary = [] {
        const RichieTasksPanel* richie = LeftPanel::richie();
        return richie && !richie->items().empty() ? richie->items().front() : nullptr;
    };
    inEachShape(6, [&](const std::string& shape) {
        ASSERT_TRUE(secondary());
        const json entries = (*packLevel(6))["secondary_target_type_main"];
        EXPECT_EQ(secondary()->targetId(), entries[2]["id"].get<int>()) << "the task the tutorial explains";
        EXPECT_EQ(Tutorial::instance()->focusedObjects(), std::vector<platform::DisplayObject*>{secondary()});
        EXPECT_EQ(playThroughTutorial(6, shape), 1);
        EXPECT_EQ(secondary()->targetId(), entries[2]["id"].get<int>()) << "the task stays for the level";
    });
}

TEST_F(ShippedTutorialsTest, TheFirstLevelOfTheThirdChapterLendsGrandpaAndLeadsThroughHisBar) {
    inEachShape(31, [&](const std::string& shape) {
        User& user = Match3::user();
        const int lent = user.boosterCount(StaticData::BOOSTER_ID_OLDMAN);
        EXPECT_EQ(user.testBooster(), 1) << "one lent while the tutorial runs";
        EXPECT_EQ(playThroughTutorial(31, shape), 2);
        EXPECT_EQ(user.testBooster(), 0) << "the lent one was played";
        EXPECT_EQ(user.boosterCount(StaticData::BOOSTER_ID_OLDMAN), lent - 1);
        EXPECT_EQ(playsOf("OldRichieActivate1"), 1u);
    });
}

// Every text of the shipped tutorials reads at a good size in its cloud, in each language.
TEST_F(ShippedTutorialsTest, EveryTutorialTextFitsItsCloudInEachLanguage) {
    for (const char* language : {"en", "ru"}) {
        SCOPED_TRACE(language);
        boot(640, 960, language);
        int texts = 0;
        for (const json& level : LocalSettings::levels()) {
            if (!level.contains("tutor_steps")) continue;
            for (const std::string& key : stepTexts(level)) {
                if (key.empty()) continue;
                ++texts;
                const PersText cloud(key);
                ASSERT_TRUE(cloud.field());
                EXPECT_NE(cloud.field()->text(), key);
                EXPECT_GE(cloud.field()->usedFontSize(), 0.75f * cloud.field()->fontSize()) << key;
            }
        }
        EXPECT_GE(texts, 7);
        TearDown();
        SetUp();
    }
}

// The longest of the Russian texts, on the screen.
TEST_F(ShippedTutorialsTest, TheSixthLevelsStepInRussian) {
    boot(640, 960, "ru");
    reach(6);
    begin(6);
    ASSERT_TRUE(Tutorial::instance() && Tutorial::instance()->isOnScreen());
    expectGuide("tutor_6_1");
    EXPECT_TRUE(driver->snapshot((shots() / "tutorial_level6_step1_ru.png").string()));
}

// A tap on the pre-start window is the window's: the step under it, which closes at a touch, is
// still there for the player once the window has gone.
TEST_F(ShippedTutorialsTest, ATapOnThePreStartWindowLeavesTheStepUnderIt) {
    boot();
    reach(6);
    view().startUserLevel(packLevel(6), 0);
    ASSERT_TRUE(stepUntil([] { return WindowHelper::countShownWindows() > 0; }, 600)) << AppLog::text();
    ASSERT_TRUE(Tutorial::instance() && Tutorial::instance()->isOnScreen());
    driver->tap(platform::Point{float(Dimansion::width()) / 2, float(Dimansion::height()) / 2});
    driver->stepFrames(2);
    ASSERT_TRUE(Tutorial::instance()) << "the tutorial was closed by a tap on the window";
    ASSERT_TRUE(
        stepUntil([] { return WindowHelper::countShownWindows() == 0 && LevelPlayer::waiting(); }, 900));
    EXPECT_TRUE(Tutorial::instance()->isOnScreen());
    EXPECT_FALSE(Tutorial::instance()->catchesTouches());
}

// Grandpa's bar closed with No brings back the step that points at his button, and from there the
// tutorial goes on as before; without it the step after would light a tick that is gone, over a
// board that takes no swap.
TEST_F(ShippedTutorialsTest, GrandpasBarClosedWithNoBringsBackTheStepOfHisButton) {
    boot();
    reach(31);
    begin(31);
    ASSERT_TRUE(Tutorial::instance() && Tutorial::instance()->stepIndex() == 0);
    BoosterItem* grandpa = nullptr;
    for (platform::DisplayObject* o : Tutorial::instance()->focusedObjects())
        if (auto* item = dynamic_cast<BoosterItem*>(o)) grandpa = item;
    ASSERT_TRUE(grandpa);
    driver->tap(grandpa);
    driver->stepFrames(2);
    ASSERT_TRUE(BoosterAcceptPanel::instance());
    ASSERT_EQ(Tutorial::instance()->stepIndex(), 1);
    driver->tap(BoosterAcceptPanel::instance()->noButton());
    driver->stepFrames(2);
    EXPECT_FALSE(BoosterAcceptPanel::instance());
    ASSERT_TRUE(Tutorial::instance());
    EXPECT_EQ(Tutorial::instance()->stepIndex(), 0);
    EXPECT_TRUE(Tutorial::instance()->isOnScreen());
    const auto focused = Tutorial::instance()->focusedObjects();
    EXPECT_NE(std::find(focused.begin(), focused.end(), grandpa), focused.end());
    EXPECT_EQ(playThroughTutorial(31, "again"), 2);
    EXPECT_EQ(LocalConnection::loadData(LocalConnection::DATA_TUTORIAL), (json{{"31", 1}}));
}
