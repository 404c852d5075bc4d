/*
 * Checks a scroll panel that moves one tall content behind a window, and a list panel that builds
 * rows from friend ids. Content position runs from 0 at the top down to minus the hidden height;
 * scrollTo, a finger drag and the track handle all change it, and each is compared with the
 * percent the panel sends out. The fixture listens before the panel is filled, so even the event
 * sent by init is recorded. Small row and list classes fill in the hooks the list panel leaves to
 * derived classes.
 */
#include <gtest/gtest.h>

#include "UI/elements/IFriendItem.h"
#include "UI/elements/ListScrollPanel.h"
#include "UI/elements/ScrollTrackButton.h"
#include "UI/elements/VScrollPanel.h"
#include "netuser/Friend.h"
#include "platform/display/Quad.h"
#include "platform/ui/VerticalLayout.h"
#include "support/UiFixture.h"

namespace {

// Holds one panel at (100, 100), empty until fill is called, with a record of the percents it sent
// and of what the panel said about dragging at each tap.
class ScrollPanelTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        picture("scrol_btn", 20, 50, 0x808080);
        panel = stage().addChild(std::make_unique<VScrollPanel>());
        panel->setPosition(100, 100);
        // The subscription is kept in a field so that it lasts as long as the test. A missing
        // percent is recorded as -1, which no expected value matches.
        sub = panel->on(VScrollPanel::ON_SCROLL, [this](const platform::Event& e) {
            percents.push_back(e.data().value("percent", -1.0));
        });
    }
    // A content of the given height with a button 100 x 60 at y 100.
    void fill(float height) {
        // The quad sets the content's height, so with the 250 px window the scroll range is height
        // - 250. Content and button pass to the panel, and button must not be used once the panel
        // has been destroyed.
        auto content = std::make_unique<platform::DisplayObjectContainer>();
        content->addChild(std::make_unique<platform::Quad>(300, height, 0x203040));
        button = content->addChild(
            std::make_unique<BaseButton>("", [this] { tapsWhileDragging.push_back(panel->wasDragging()); }));
        button->setY(100);
        panel->init(std::move(content), 300, 250);
    }
    VScrollPanel* panel = nullptr;
    BaseButton* button = nullptr;
    platform::Subscription sub;
    std::vector<double> percents;
    std::vector<bool> tapsWhileDragging;
};

// A friend row that shows the id it is handed.
class FriendRow : public platform::ItemRenderer, public IFriendItem {
  public:
    // The 60 px height of the quad is the row height that the spacing check of the list test
    // counts on.
    FriendRow() { addChild(std::make_unique<platform::Quad>(500, 60)); }
    void init() override {}
    void freeMem() override { _user.reset(); }
    void check(bool c) override { _checked = c; }
    void destroyItem() override {
        freeMem();
        dispose();
    }
    std::string userName() const override { return data().value("userId", ""); }
    std::shared_ptr<Friend> user() const override { return _user; }
    bool isChecked() const override { return _checked; }

  protected:
    // Runs when the list hands the row its data. The Friend is an empty one, as the name shown
    // comes from the data and not from it.
    void commitData() override { _user = data().is_null() ? nullptr : std::make_shared<Friend>(); }

  private:
    std::shared_ptr<Friend> _user;
    bool _checked = false;
};

class FriendList : public ListScrollPanel {
  public:
    explicit FriendList(float gap) : _gap(gap) {}

  protected:
    // Both overrides are read while the list is being built, so they may use only fields that are
    // already set by then.
    std::unique_ptr<platform::Layout> listLayout() const override {
        return std::make_unique<platform::VerticalLayout>(_gap);
    }
    platform::List::RendererFactory itemClass() const override {
        return [] { return std::make_unique<FriendRow>(); };
    }

  private:
    float _gap;  // set before the base builds its list
};

}  // namespace

TEST_F(ScrollPanelTest, ScrollToHoldsTheContentWithinItsRange) {
    fill(500);
    EXPECT_EQ(percents, std::vector<double>{0}) << "init tells where it stands";
    struct Case {
        int to, at;
        double percent;
    };
    // With 250 px hidden, percent is -position / 250 * 100, so -125 gives 50. The order counts:
    // the last case leaves the content at the bottom, where the next check needs it.
    const Case cases[] = {{-400, -250, 100}, {50, 0, 0}, {-125, -125, 50}, {-250, -250, 100}};
    for (const Case& c : cases) {
        panel->scrollTo(c.to);
        EXPECT_EQ(panel->currentPosition(), c.at) << c.to;
        EXPECT_DOUBLE_EQ(percents.back(), c.percent) << c.to;
    }
    const size_t sent = percents.size();
    panel->scrollTo(-300);  // at the bottom already: nothing
    EXPECT_EQ(percents.size(), sent);
    panel->scrollTo(0);
    // 10 is held to 0, where the content already is, but the event still goes out. With the real
    // move before it that makes two more, unlike at the bottom, where a repeat is silent.
    panel->scrollTo(10);  // at the top it still tells
    EXPECT_EQ(percents.size(), sent + 2);
    panel->scrollTo(-100);
    // Besides reading the content anew, update goes back to the top and tells so.
    panel->update();
    EXPECT_EQ(panel->currentPosition(), 0);
    EXPECT_DOUBLE_EQ(percents.back(), 0);
}

TEST_F(ScrollPanelTest, ADragMovesTheContentWithTheFingerAndTheTapThatEndsItKnows) {
    fill(500);
    const platform::Point start = platform::TestDriver::centreOf(button);
    // The button moves along with the finger, so the release is still over it and counts as a tap.
    // Its callback must find wasDragging() still true, so that a handler can ignore a tap that was
    // really a scroll.
    d().drag(start, {start.x, start.y - 30}, 3);
    EXPECT_EQ(panel->currentPosition(), -30);
    EXPECT_EQ(tapsWhileDragging, std::vector<bool>{true});
    EXPECT_FALSE(panel->wasDragging()) << "the drag ended with the release";

    // The centre is taken again because the button now stands 30 px higher.
    d().tap(platform::TestDriver::centreOf(button));
    EXPECT_EQ(tapsWhileDragging, (std::vector<bool>{true, false}));

    // The drags start beside the button, so they add no taps. From -30 a pull of 200 px would lead
    // to 170 and is held at 0; the next, of -300, is held at -250.
    d().drag({150, 300}, {150, 500}, 4);  // past the top
    EXPECT_EQ(panel->currentPosition(), 0);
    d().drag({150, 340}, {150, 40}, 6);  // past the bottom
    EXPECT_EQ(panel->currentPosition(), -250);
}

TEST_F(ScrollPanelTest, TheHandleAndTheContentKeepInStep) {
    fill(500);
    ScrollTrackButton* handle = panel->btnScrollTrack();
    // The track is the window height less the 50 px handle picture, so handle y runs from 0 to
    // 200.
    EXPECT_EQ(panel->trackHeight(), 250 - 50);
    EXPECT_FLOAT_EQ(handle->parent()->x(), 300 - 20);
    EXPECT_TRUE(handle->touchable());
    // 83 of 250 is 33.2 %, cut to 33 %, and 33 % of the 200 px track is 66.
    panel->scrollTo(-83);  // 33 %: the handle moves in whole percent of its track
    EXPECT_FLOAT_EQ(handle->y(), 66);

    // Dragging the handle to the end of the track brings the content to the bottom; the handle stays.
    panel->scrollTo(0);
    const platform::Point grip = platform::TestDriver::centreOf(handle);
    // The handle leads here: 150 of 200 is 75 %, and 187.5 becomes 187. The content's own percent
    // is then 74.8, and placing the handle from that could pull it away from the finger.
    d().drag(grip, {grip.x, grip.y + 150}, 3);
    EXPECT_FLOAT_EQ(handle->y(), 150);
    EXPECT_EQ(panel->currentPosition(), -187);                          // 75 % of 250, cut to an integer
    d().drag({grip.x, grip.y + 150}, {grip.x + 200, grip.y + 400}, 3);  // off the handle, past the end
    EXPECT_FLOAT_EQ(handle->y(), 200);
    EXPECT_EQ(panel->currentPosition(), -250);
    EXPECT_DOUBLE_EQ(percents.back(), 100);
}

TEST_F(ScrollPanelTest, AContentNoTallerThanTheWindowDoesNotScroll) {
    // 200 px in a 250 px window leaves no range: scrollTo is held at 0, and the handle can't be
    // gripped.
    fill(200);
    EXPECT_FALSE(panel->btnScrollTrack()->touchable());
    panel->scrollTo(-50);
    EXPECT_EQ(panel->currentPosition(), 0);
    EXPECT_DOUBLE_EQ(percents.back(), 0);
    d().drag({150, 200}, {150, 100}, 4);
    EXPECT_EQ(panel->currentPosition(), 0);

    // A track without length keeps the content at the top however the handle is dragged.
    auto content = std::make_unique<platform::DisplayObjectContainer>();
    content->addChild(std::make_unique<platform::Quad>(300, 900));
    panel->init(std::move(content), 300, 50);
    // The window is as high as the handle, 50 - 50 = 0. The content has 850 px to scroll, but a
    // share of a zero track can't be worked out, so the position must stay a plain 0.
    EXPECT_EQ(panel->trackHeight(), 0);
    const platform::Point grip = platform::TestDriver::centreOf(panel->btnScrollTrack());
    d().drag(grip, {grip.x, grip.y + 40}, 2);
    EXPECT_EQ(panel->currentPosition(), 0);
}

TEST_F(ScrollPanelTest, DestroyingThePanelEndsItsContent) {
    fill(500);
    // The watches are taken beforehand because the panel can't be asked for its parts after it is
    // destroyed.
    const auto content = panel->content()->lifeWatch();
    const auto handle = panel->btnScrollTrack()->lifeWatch();
    panel->destroyScrollPane();
    EXPECT_TRUE(content.expired());
    EXPECT_TRUE(handle.expired());
}

TEST_F(ScrollPanelTest, FriendListsShowTheirIdsInOrderInTheRowsOfTheDerivedList) {
    // In C++ a base constructor can't reach the overrides of a derived class, and _gap isn't set
    // until it is done. Going through create lets the list be built on the finished object; the 70
    // px row position below, 60 + 10, shows that the override was used.
    auto* list = stage().addChild(ListScrollPanel::create<FriendList>(10.f));
    list->initFriends({"vk1", "vk2", "vk3"});
    ASSERT_EQ(list->collection()->length(), 3);
    EXPECT_EQ(list->collection()->itemAt(2), (nlohmann::json{{"userId", "vk3"}}));
    const auto rows = list->list()->renderers();
    ASSERT_EQ(rows.size(), 3u);
    std::vector<std::string> names;
    for (auto* r : rows) names.push_back(dynamic_cast<IFriendItem*>(r)->userName());
    EXPECT_EQ(names, (std::vector<std::string>{"vk1", "vk2", "vk3"}));
    EXPECT_FLOAT_EQ(rows[1]->y(), 70) << "the derived list's gap";
    EXPECT_FLOAT_EQ(list->list()->viewWidth(), ListScrollPanel::LIST_WIDTH);
    EXPECT_FLOAT_EQ(list->list()->viewHeight(), ListScrollPanel::LIST_HEIGHT);

    platform::ScrollBar* bar = list->list()->verticalScrollBar();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->visible()) << "always on";
    EXPECT_FLOAT_EQ(bar->thumb()->scaleX(), ListScrollPanel::THUMB_SCALE);
    EXPECT_FLOAT_EQ(bar->paddingLeft(), ListScrollPanel::BAR_INSET);
    // 550 less the 5 px inset and less the 20 px scrol_btn picture scaled to 14 gives 531.
    EXPECT_FLOAT_EQ(bar->x(), 550 - 5 - 20 * 0.7f);

    // A second call adds to the friends already there. The removal passes a new JSON object, so
    // the entry is found by equal content and not by identity.
    list->initFriends({"vk4"});
    list->removeItem({{"userId", "vk2"}});
    names.clear();
    for (auto* r : list->list()->renderers()) names.push_back(dynamic_cast<IFriendItem*>(r)->userName());
    EXPECT_EQ(names, (std::vector<std::string>{"vk1", "vk3", "vk4"}));
    list->clearItems();
    EXPECT_TRUE(list->list()->renderers().empty());

    // After this both pointers are null, so clearItems has to cope with a panel that has no list.
    list->clearPanel();
    EXPECT_EQ(list->list(), nullptr);
    EXPECT_EQ(list->collection(), nullptr);
    list->clearItems();  // nothing left to clear
    const auto alive = list->lifeWatch();
    list->destroyPanel();
    EXPECT_TRUE(alive.expired());
}
