#include <filesystem>
#include <string>
#include <vector>

#include "UI/Enciclopedia.h"
#include "UI/Lobby.h"
#include "UI/elements/BaseButton.h"
#include "UI/elements/ComicsButton.h"
#include "UI/elements/PlayNowButton.h"
#include "UI/elements/TabButton.h"
#include "UI/panels/comics/ComicsPanel.h"
#include "UI/panels/comics/ComicsPanelEncyclopedia.h"
#include "UI/window/ComicsWindow.h"
#include "helpers/WindowHelper.h"
#include "logicGame/manager/LevelClock.h"
#include "managers/Language.h"
#include "managers/Levels.h"
#include "platform/display/Image.h"
#include "platform/files/Files.h"
#include "platform/text/TextField.h"
#include "support/LevelFixture.h"

namespace {

using nlohmann::json;

// The book of comics and encyclopedia pages, on the data pack.
class ComicsWindowTest : public LevelFixture {
  protected:
    static ComicsWindow* book() { return dynamic_cast<ComicsWindow*>(WindowHelper::getActiveWindow()); }
    bool bookOpen(int frames = 600) {
        return stepUntil([] { return book() && book()->windowState() == BaseWindow::WindowState::Open; },
                         frames);
    }
    // The book opened by hand for a player of that level.
    void openBook(int playerLevel, WindowParams params = {}) {
        Match3::user().loadFromObject({{"level", playerLevel}});
        WindowHelper::show<ComicsWindow>(std::move(params));
        ASSERT_TRUE(bookOpen()) << AppLog::text();
    }
    static std::string shownPage() {
        ComicsPanel* p = book()->activePanel();
        return p && !p->pages().empty() ? p->pages()[size_t(p->pageIndex())] : "";
    }
    // The shown page's picture once it has come; empty while none is shown.
    bool pictureShown(const std::string& id) {
        return stepUntil(
            [&] {
                ComicsPanel* p = book()->activePanel();
                return p && p->picture() && p->picture()->name() == id;
            },
            300);
    }
    // From here on the pictures come from a copy of the pack's that lacks one file.
    void picturesWithout(const std::string& file) {
        makeApp({"gui_mobile"});
        ASSERT_TRUE(std::filesystem::remove(app.path() / file));
        platform::Files::setAppDir(app.path());
    }
    static bool enabled(BaseButton* b) { return b->touchable() && b->state() != BaseButton::State::Disabled; }
    void snapshot(const std::string& name) {
        EXPECT_TRUE(driver->snapshot((shots() / (name + ".png")).string()));
    }
    // Starts a level from the lobby and waits until its pre-start window has gone.
    void startAndWaitForPlay(int id) {
        if (MainGame::instance()) {
            view().switchScreen(MainView::SCREEN_LOBBY);
            ASSERT_TRUE(stepUntil([] { return !MainGame::instance() && Lobby::instance(); }, 600));
        }
        ASSERT_NO_FATAL_FAILURE(startLevel(Levels::getLevelsByID(id)));
        ASSERT_TRUE(stepUntil([] { return MainView::instance()->isScreenGame(); }, 600));
        ASSERT_TRUE(stepUntil([] { return MainGame::instance()->touchable(); }, 900)) << AppLog::text();
    }
};

// What each tab lists at a player level: comics of the levels below his own, encyclopedia pages of
// his level and below.
TEST_F(ComicsWindowTest, EachTabListsWhatThePlayerHasUnlocked) {
    ASSERT_NO_FATAL_FAILURE(boot());
    struct Case {
        int level;
        std::vector<std::string> comics, pages;
    } cases[] = {
        {3, {}, {}},
        {4, {"1_1_1", "1_1_4"}, {}},
        {12, {"1_1_1", "1_1_4", "1_2_2", "1_2_4"}, {"Page_15", "Page_1"}},
        {130, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ASSERT_NO_FATAL_FAILURE(openBook(c.level));
        auto* comics = dynamic_cast<ComicsPanel*>(book()->getPanel(ComicsWindow::TAB_COMICS));
        ASSERT_TRUE(comics);
        if (c.level == 130) {
            EXPECT_EQ(comics->pages().size(), 21u);
            EXPECT_EQ(comics->pages().back(), "6_3");
        } else {
            EXPECT_EQ(comics->pages(), c.comics);
        }
        driver->tap(book()->tab(ComicsWindow::TAB_ENCYCLOPEDIA));
        auto* pages = dynamic_cast<ComicsPanelEncyclopedia*>(book()->activePanel());
        ASSERT_TRUE(pages);
        if (c.level == 130)
            EXPECT_EQ(pages->pages().size(), Enciclopedia::ENCIC_DATA.size());
        else
            EXPECT_EQ(pages->pages(), c.pages);
        WindowHelper::hide(book());
    }
}

// A player who has unlocked no comic sees the notice, with nothing to turn.
TEST_F(ComicsWindowTest, WithoutAComicTheTabShowsTheNoticeAndNoPageTurns) {
    ASSERT_NO_FATAL_FAILURE(boot());
    ASSERT_NO_FATAL_FAILURE(openBook(3));
    EXPECT_EQ(book()->activeTab()->name(), ComicsWindow::TAB_COMICS);
    ComicsPanel* panel = book()->activePanel();
    ASSERT_TRUE(panel->emptyNotice());
    EXPECT_EQ(panel->emptyNotice()->text(), Language::getString("after_levels"));
    EXPECT_EQ(panel->number()->text(), "1");
    EXPECT_FALSE(enabled(book()->prevButton()));
    EXPECT_FALSE(enabled(book()->nextButton()));
    EXPECT_EQ(driver->find(ComicsWindow::NEXT_PAGE), book()->nextButton());
    snapshot("comics_book_empty_640x960");
}

// The book opened on a level's page: Page_10 of level 48, then Page_7 of the same level; the buttons
// follow the page, and each tab keeps its own page when the other is shown.
TEST_F(ComicsWindowTest, TheBookOpensOnALevelsPageAndTurnsToTheNext) {
    for (auto [w, h] : {std::pair{640, 960}, std::pair{960, 640}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_NO_FATAL_FAILURE(boot(w, h));
        WindowParams params;
        params.set("goto", std::string(ComicsWindow::TAB_ENCYCLOPEDIA));
        params.set("levelId", 48);
        ASSERT_NO_FATAL_FAILURE(openBook(48, std::move(params)));
        EXPECT_EQ(book()->activeTab()->name(), ComicsWindow::TAB_ENCYCLOPEDIA);
        EXPECT_EQ(shownPage(), "Page_10");
        EXPECT_TRUE(pictureShown("Page_10"));
        auto* pages = dynamic_cast<ComicsPanelEncyclopedia*>(book()->activePanel());
        ASSERT_EQ(pages->texts().size(), 1u);
        EXPECT_EQ(pages->texts()[0]->text(), Language::getString("tutorial_comics_10"));
        EXPECT_TRUE(enabled(book()->prevButton()));
        EXPECT_TRUE(enabled(book()->nextButton()));
        snapshot("comics_book_page_10_" + std::to_string(w) + "x" + std::to_string(h));
        const size_t clicks = playsOf(ComicsWindow::PAGE_SOUND);
        driver->tap(book()->nextButton());
        EXPECT_EQ(playsOf(ComicsWindow::PAGE_SOUND), clicks + 1);
        EXPECT_EQ(shownPage(), "Page_7");
        EXPECT_TRUE(pictureShown("Page_7"));
        EXPECT_EQ(pages->texts().size(), 2u);
        EXPECT_FALSE(enabled(book()->nextButton()));  // the last page open at level 48

        driver->tap(book()->tab(ComicsWindow::TAB_COMICS));
        EXPECT_EQ(shownPage(), "1_1_1");
        EXPECT_TRUE(pictureShown("1_1_1"));
        EXPECT_FALSE(enabled(book()->prevButton()));
        EXPECT_TRUE(enabled(book()->nextButton()));
        snapshot("comics_book_comics_" + std::to_string(w) + "x" + std::to_string(h));
        driver->tap(book()->nextButton());
        EXPECT_EQ(shownPage(), "1_1_4");
        driver->tap(book()->tab(ComicsWindow::TAB_ENCYCLOPEDIA));
        EXPECT_EQ(shownPage(), "Page_7");
        driver->tap(book()->tab(ComicsWindow::TAB_COMICS));
        EXPECT_EQ(shownPage(), "1_1_4");
        game.reset();
        driver.reset();
        resetAll();
    }
}

// A page turned before its picture came never shows that picture; a level without a page leaves
// the first page shown; a missing picture leaves the page with its texts, and a picture already
// loaded shows at once.
TEST_F(ComicsWindowTest, APictureThatComesAfterItsPageWasLeftIsNotShown) {
    ASSERT_NO_FATAL_FAILURE(boot());
    ASSERT_NO_FATAL_FAILURE(picturesWithout(Enciclopedia::picturePath("Page_16")));
    Match3::user().loadFromObject({{"level", 20}});
    WindowParams params;
    params.set("goto", std::string(ComicsWindow::TAB_ENCYCLOPEDIA));
    params.set("levelId", 13);
    WindowHelper::show<ComicsWindow>(std::move(params));
    ASSERT_TRUE(book());
    auto* pages = dynamic_cast<ComicsPanelEncyclopedia*>(book()->activePanel());
    ASSERT_TRUE(pages);
    EXPECT_EQ(shownPage(), "Page_15");
    // Files answer a turn later, so the first page's picture is still on its way.
    ASSERT_EQ(pages->picture(), nullptr);
    EXPECT_TRUE(pages->spinner());
    pages->nextPage();
    EXPECT_EQ(shownPage(), "Page_1");
    ASSERT_TRUE(pictureShown("Page_1"));
    driver->stepFrames(30);
    EXPECT_EQ(pages->picture()->name(), "Page_1");
    EXPECT_EQ(pages->spinner(), nullptr);
    ASSERT_TRUE(bookOpen());

    driver->tap(book()->nextButton());
    EXPECT_EQ(shownPage(), "Page_16");
    EXPECT_FALSE(enabled(book()->nextButton()));
    ASSERT_TRUE(stepUntil([&] { return pages->spinner() == nullptr; }, 120));
    EXPECT_EQ(pages->picture(), nullptr);
    ASSERT_EQ(pages->texts().size(), 1u);
    EXPECT_EQ(pages->texts()[0]->text(), Language::getString("tutorial_comics_4"));

    driver->tap(book()->prevButton());
    ASSERT_TRUE(pages->picture());
    EXPECT_EQ(pages->picture()->name(), "Page_1");
}

// The lobby's comics button opens the book on the comics tab; the params' onClose runs once it has
// closed.
TEST_F(ComicsWindowTest, TheLobbysComicsButtonOpensTheBook) {
    ASSERT_NO_FATAL_FAILURE(boot());
    driver->tap(Lobby::instance()->btnComics());
    ASSERT_TRUE(bookOpen());
    EXPECT_EQ(book()->activeTab()->name(), ComicsWindow::TAB_COMICS);
    WindowHelper::hide(book());
    int closed = 0;
    WindowParams params;
    params.set("onClose", std::function<void()>([&closed] { ++closed; }));
    ASSERT_NO_FATAL_FAILURE(openBook(4, std::move(params)));
    driver->tap(book()->closeButton());
    EXPECT_EQ(closed, 0);
    ASSERT_TRUE(stepUntil([] { return WindowHelper::countShownWindows() == 0; }, 120));
    EXPECT_EQ(closed, 1);
}

// The first start of a level that brings in an element opens its page after the pre-start window,
// once per device; the level's clock waits while the book is open.
TEST_F(ComicsWindowTest, TheFirstStartOfALevelOpensItsPageOnceAndTheClockWaits) {
    FakeServer::saveUserDB({{"level", 23}});
    ASSERT_NO_FATAL_FAILURE(boot());
    ASSERT_NO_FATAL_FAILURE(startAndWaitForPlay(7));
    ASSERT_TRUE(bookOpen()) << AppLog::text();
    EXPECT_EQ(book()->activeTab()->name(), ComicsWindow::TAB_ENCYCLOPEDIA);
    EXPECT_EQ(shownPage(), "Page_15");
    EXPECT_EQ(LocalConnection::loadData(LocalConnection::DATA_ENCICLOPEDIA_HISTORY), json({{"7", 1}}));
    EXPECT_TRUE(Enciclopedia::wasShownOnStep(7));
    EXPECT_FALSE(Enciclopedia::wasShownOnStep(12));
    driver->tap(book()->closeButton());
    ASSERT_TRUE(stepUntil([] { return WindowHelper::countShownWindows() == 0; }, 120));

    ASSERT_NO_FATAL_FAILURE(startAndWaitForPlay(7));
    driver->stepMs(1000);
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);

    // A timed level: its clock stands still under the book and runs once the book has closed.
    ASSERT_NO_FATAL_FAILURE(startAndWaitForPlay(23));
    ASSERT_TRUE(bookOpen()) << AppLog::text();
    EXPECT_EQ(shownPage(), "Page_6");
    LevelClock* clock = MainGame::instance()->gameTimer();
    ASSERT_TRUE(clock);
    driver->stepMs(3000);
    EXPECT_FALSE(clock->running());
    EXPECT_EQ(clock->currentCount(), 0);
    driver->tap(book()->closeButton());
    ASSERT_TRUE(stepUntil([] { return WindowHelper::countShownWindows() == 0; }, 120));
    driver->stepMs(2100);
    EXPECT_TRUE(clock->running());
    EXPECT_GE(clock->currentCount(), 1);
}

}  // namespace
