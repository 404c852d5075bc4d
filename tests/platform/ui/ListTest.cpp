#include "platform/ui/List.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/TestDriver.h"
#include "platform/display/Button.h"
#include "platform/display/Quad.h"
#include "platform/ui/TiledRowsLayout.h"
#include "platform/ui/VerticalLayout.h"

using namespace platform;
using nlohmann::json;

namespace {

Texture blank(int w, int h) {
    std::vector<uint8_t> px(size_t(w * h) * 4, 255);
    return Texture::fromPixels(w, h, px.data());
}

// A row 100 x 40 that writes down every item it is handed.
class Row : public ItemRenderer {
  public:
    explicit Row(std::vector<std::string>& commits) : _commits(commits) {
        addChild(std::make_unique<Quad>(100, 40));
    }
    std::string shown;

  protected:
    void commitData() override {
        shown = data().is_null() ? "" : data().get<std::string>();
        _commits.push_back(shown);
    }

  private:
    std::vector<std::string>& _commits;
};

struct ListScene : ::testing::Test {
    TestDriver driver{{.width = 400, .height = 400}};
    std::shared_ptr<ListCollection> items = std::make_shared<ListCollection>();
    std::vector<std::string> commits;
    int made = 0;
    List* list = nullptr;

    void SetUp() override {
        std::vector<json> v;
        for (int i = 0; i < 200; ++i) v.emplace_back("item " + std::to_string(i));
        items->setItems(std::move(v));
        list = driver.stage().addChild(std::make_unique<List>(300, 200));
        list->setPosition(50, 100);
        list->setItemRendererFactory([this] {
            ++made;
            return std::make_unique<Row>(commits);
        });
        list->setDataProvider(items);
    }

    // The items shown by the rows in the tree, in child order, and whether each row stands where the
    // layout puts it.
    std::vector<std::string> shownRows() const {
        std::vector<std::string> out;
        for (ItemRenderer* r : list->renderers()) {
            out.push_back(static_cast<Row*>(r)->shown);
            EXPECT_EQ(static_cast<Row*>(r)->shown, items->itemAt(r->index()).get<std::string>());
            EXPECT_EQ(r->y(), float(r->index()) * 40) << r->index();
        }
        return out;
    }
    static std::vector<std::string> range(int first, int last) {
        std::vector<std::string> out;
        for (int i = first; i < last; ++i) out.push_back("item " + std::to_string(i));
        return out;
    }
    int rowsOnStage() {
        int n = 0;
        for (const auto& node : driver.tree()) n += dynamic_cast<Row*>(node.object) != nullptr;
        return n;
    }
};

}  // namespace

TEST_F(ListScene, MakesOnlyTheRowsInViewAndReusesThemInOrder) {
    EXPECT_EQ(shownRows(), range(0, 5));
    EXPECT_EQ(rowsOnStage(), 5);
    EXPECT_FLOAT_EQ(list->maxVerticalScrollPosition(), 200 * 40 - 200);

    list->setVerticalScrollPosition(1020);  // item 25 half out at the top, 30 half in at the bottom
    EXPECT_EQ(shownRows(), range(25, 31));
    list->setVerticalScrollPosition(3000);
    EXPECT_EQ(shownRows(), range(75, 80));
    list->setVerticalScrollPosition(1e9);
    EXPECT_EQ(shownRows(), range(195, 200));
    list->setVerticalScrollPosition(-50);
    EXPECT_EQ(shownRows(), range(0, 5));
    EXPECT_LE(made, 6) << "rows that leave the view serve the items that enter it";
    EXPECT_EQ(rowsOnStage(), 5);

    // On stage the rows are clipped to the list: the row under the list's bottom edge takes no touch.
    EXPECT_EQ(driver.stage().hitTest({60, 299})->parent(), list->rendererAt(4));
    EXPECT_EQ(driver.stage().hitTest({60, 301}), &driver.stage());
}

TEST_F(ListScene, FollowsEveryChangeOfItsCollection) {
    list->setVerticalScrollPosition(40);
    EXPECT_EQ(shownRows(), range(1, 6));
    items->removeItemAt(2);
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"item 1", "item 3", "item 4", "item 5", "item 6"}));
    items->addItemAt("new", 1);
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"new", "item 1", "item 3", "item 4", "item 5"}));
    items->setItemAt("changed", 3);
    EXPECT_EQ(shownRows()[2], "changed");

    // Shrinking below the view brings the rows back to the top; emptying it leaves no row.
    items->setItems({"a", "b"});
    EXPECT_FLOAT_EQ(list->verticalScrollPosition(), 0);
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"a", "b"}));
    items->removeAll();
    EXPECT_TRUE(list->renderers().empty());
    EXPECT_FALSE(list->dataProvider()->removeItem("a"));
}

TEST_F(ListScene, ARowIsHandedAnItemOnlyWhenItsItemChanged) {
    commits.clear();
    list->setVerticalScrollPosition(10);  // item 5 comes into view
    EXPECT_EQ(commits, std::vector<std::string>{"item 5"});
    list->setVerticalScrollPosition(20);  // the same six rows
    EXPECT_EQ(commits.size(), 1u);
    list->setVerticalScrollPosition(40);  // the row of item 0 goes aside, emptied
    list->setVerticalScrollPosition(50);  // and serves item 6
    EXPECT_EQ(commits, (std::vector<std::string>{"item 5", "", "item 6"}));
    EXPECT_EQ(made, 6);
}

TEST_F(ListScene, DraggingTheRowsScrollsWithinTheRange) {
    std::vector<bool> scrollingAtTap;
    auto* button = list->rendererAt(2)->addChild(std::make_unique<Button>(blank(100, 40)));
    auto sub =
        button->on(Event::TRIGGERED, [&](const Event&) { scrollingAtTap.push_back(list->isScrolling()); });

    driver.drag({100, 200}, {100, 100}, 20);  // from the middle of item 2's button, up by 100
    EXPECT_FLOAT_EQ(list->verticalScrollPosition(), 100);
    EXPECT_FALSE(list->isScrolling());
    EXPECT_EQ(scrollingAtTap, std::vector<bool>{true}) << "the tap that ends a drag knows it";

    list->setVerticalScrollPosition(0);
    driver.tap({100, 200});
    EXPECT_EQ(scrollingAtTap, (std::vector<bool>{true, false}));

    driver.drag({100, 150}, {100, 290});  // down, past the top
    EXPECT_FLOAT_EQ(list->verticalScrollPosition(), 0);

    list->setVerticalScrollPolicy(List::ScrollPolicy::Off);
    driver.drag({100, 250}, {100, 150});
    EXPECT_FLOAT_EQ(list->verticalScrollPosition(), 0) << "no scrolling at all";
}

TEST_F(ListScene, TheScrollBarTakesItsRoomAndMovesTheRowsLive) {
    list->setVerticalScrollBarFactory([] {
        auto bar = std::make_unique<ScrollBar>(std::make_unique<Button>(blank(20, 40)));
        bar->setPadding(0, 5, 0);
        return bar;
    });
    ScrollBar* bar = list->verticalScrollBar();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->visible());
    EXPECT_FLOAT_EQ(bar->x(), 300 - 25);

    // Dragging the thumb halfway down its travel (200 - 40) scrolls half the range, as it goes.
    std::vector<float> seen;
    auto sub = list->on(List::SCROLL, [&](const Event&) { seen.push_back(list->verticalScrollPosition()); });
    driver.drag({50 + 285, 100 + 20}, {50 + 285, 100 + 20 + 80}, 4);
    EXPECT_FLOAT_EQ(list->verticalScrollPosition(), list->maxVerticalScrollPosition() / 2);
    EXPECT_EQ(seen.size(), 4u) << "live dragging";
    EXPECT_FLOAT_EQ(bar->value(), list->verticalScrollPosition());
    EXPECT_FLOAT_EQ(bar->thumb()->y(), 80);

    // A press on the track below the thumb pages down by the view's height.
    const float before = list->verticalScrollPosition();
    driver.tap({50 + 285, 100 + 190});
    EXPECT_FLOAT_EQ(list->verticalScrollPosition(), before + 200);

    // A drag of the rows moves the thumb with them.
    list->setVerticalScrollPosition(0);
    EXPECT_FLOAT_EQ(bar->thumb()->y(), 0);

    // Auto shows the bar only while there is something to scroll.
    list->setVerticalScrollPolicy(List::ScrollPolicy::Auto);
    items->setItems({"a"});
    EXPECT_FALSE(bar->visible());
    list->setVerticalScrollPolicy(List::ScrollPolicy::On);
    EXPECT_TRUE(bar->visible());
    EXPECT_FALSE(bar->thumb()->visible()) << "nothing to scroll: no thumb";
}

TEST_F(ListScene, AThumbThatIsNotLiveMovesTheRowsOnRelease) {
    list->setVerticalScrollBarFactory([] {
        auto bar = std::make_unique<ScrollBar>(std::make_unique<Button>(blank(20, 40)));
        bar->liveDragging = false;
        return bar;
    });
    driver.press({50 + 290, 100 + 20});
    driver.move({50 + 290, 100 + 100});
    EXPECT_FLOAT_EQ(list->verticalScrollPosition(), 0);
    EXPECT_FLOAT_EQ(list->verticalScrollBar()->thumb()->y(), 80);
    driver.release({50 + 290, 100 + 100});
    EXPECT_FLOAT_EQ(list->verticalScrollPosition(), list->maxVerticalScrollPosition() / 2);
}

TEST_F(ListScene, TiledRowsFillTheWidthLeftByTheBar) {
    auto tiles = std::make_unique<TiledRowsLayout>(10, 5);
    list->setLayout(std::move(tiles));
    // 300 wide holds (300 + 10) / 110 = 2 tiles a row; rows 45 apart, 5 of them in view.
    ASSERT_EQ(list->renderers().size(), 10u);
    EXPECT_EQ(list->rendererAt(3)->x(), 110);
    EXPECT_EQ(list->rendererAt(3)->y(), 45);
    EXPECT_FLOAT_EQ(list->maxVerticalScrollPosition(), 100 * 45 - 5 - 200);

    auto& layout = static_cast<TiledRowsLayout&>(list->layout());
    EXPECT_EQ(layout.columns({100, 40}, 320), 3);
    EXPECT_EQ(layout.visibleRange(50, 45, 7, {100, 40}, 320), (std::pair<int, int>{3, 7}));
    layout.requestedColumnCount = 1;
    EXPECT_EQ(layout.columns({100, 40}, 320), 1);
}

TEST(Layouts, RowsInViewIncludeThePartlyVisible) {
    VerticalLayout v(10);
    v.paddingTop = 5;
    // rows of 40 at 5, 55, 105, ...: the view [50, 110) meets rows 1 and 2; a gap alone meets none
    EXPECT_EQ(v.visibleRange(50, 60, 100, {10, 40}, 100), (std::pair<int, int>{1, 3}));
    EXPECT_EQ(v.visibleRange(46, 8, 100, {10, 40}, 100), (std::pair<int, int>{1, 1}));
    EXPECT_EQ(v.visibleRange(0, 1000, 3, {10, 40}, 100), (std::pair<int, int>{0, 3}));
    EXPECT_FLOAT_EQ(v.contentHeight(3, {10, 40}, 100), 5 + 3 * 40 + 2 * 10);
    EXPECT_FLOAT_EQ(v.contentHeight(0, {10, 40}, 100), 5);
}

TEST(Layouts, RowsStandAtTheLeftCentredOrAtTheRightOfTheViewLessItsSidePaddings) {
    // Rows of 60 in a view of 200 with 10 kept clear on the right.
    struct Case {
        HAlign align;
        float x;
    };
    for (const Case& c : {Case{HAlign::Left, 0}, Case{HAlign::Center, 65}, Case{HAlign::Right, 130}}) {
        VerticalLayout v(10);
        v.paddingRight = 10;
        v.hAlign = c.align;
        const Rect second = v.itemRect(1, {60, 40}, 200);
        EXPECT_FLOAT_EQ(second.x, c.x) << int(c.align);
        EXPECT_FLOAT_EQ(second.y, 50);
    }
}

TEST_F(ListScene, TheBackgroundHidesWhileTheRowsCoverTheView) {
    list->setBackgroundSkin(std::make_unique<Quad>(10, 10, 0x202020));
    list->setAutoHideBackground(true);
    EXPECT_FALSE(list->backgroundSkin()->visible());
    items->setItems({"a", "b"});
    EXPECT_TRUE(list->backgroundSkin()->visible());
    EXPECT_FLOAT_EQ(list->backgroundSkin()->width(), 300);
    EXPECT_EQ(list->childIndex(list->backgroundSkin()), 0) << "under the rows";
}

TEST_F(ListScene, DisposingTheListEndsItsRowsAndItsHoldOnTheCollection) {
    list->setVerticalScrollPosition(100);  // some rows aside as well
    std::vector<std::weak_ptr<void>> rows;
    for (ItemRenderer* r : list->renderers()) rows.push_back(r->lifeWatch());
    list->dispose();
    for (auto& w : rows) EXPECT_TRUE(w.expired());
    items->addItem("after");  // nobody listens any more
    EXPECT_EQ(items->length(), 201);
}
