#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "platform/display/Quad.h"
#include "platform/display/Stage.h"

using namespace platform;

namespace {

template <class T = DisplayObjectContainer, class... A>
T* add(DisplayObjectContainer* parent, const std::string& name, A&&... args) {
    auto* o = parent->addChild(std::make_unique<T>(std::forward<A>(args)...));
    o->setName(name);
    return o;
}

}  // namespace

TEST(DisplayTree, BubblingGoesFromTargetUpAndStopsWhereAsked) {
    Stage stage(100, 100);
    auto* outer = add(&stage, "outer");
    auto* inner = add(outer, "inner");
    auto* leaf = add<Quad>(inner, "leaf", 10.f, 10.f);
    std::vector<std::string> heard;
    std::vector<Subscription> subs;
    for (DisplayObject* o : std::initializer_list<DisplayObject*>{&stage, outer, inner, leaf})
        subs.push_back(o->on("ping", [&, o](const Event& e) {
            heard.push_back(o->name() + "<" + e.target()->name());
            EXPECT_EQ(e.currentTarget(), o);
        }));
    leaf->dispatch("ping", true);
    EXPECT_EQ(heard, (std::vector<std::string>{"leaf<leaf", "inner<leaf", "outer<leaf", "<leaf"}));

    heard.clear();
    auto stopper = inner->on("ping", [](const Event& e) { e.stopPropagation(); });
    leaf->dispatch("ping", true);
    EXPECT_EQ(heard, (std::vector<std::string>{"leaf<leaf", "inner<leaf"}));

    heard.clear();
    leaf->dispatch("ping", false);
    EXPECT_EQ(heard, (std::vector<std::string>{"leaf<leaf"}));
}

TEST(DisplayTree, StageEventsReachTheWholeSubtreeOnlyWhenItJoinsOrLeavesTheStage) {
    Stage stage(100, 100);
    auto branch = std::make_unique<DisplayObjectContainer>();
    auto* child = branch->addChild(std::make_unique<DisplayObjectContainer>());
    auto* grandchild = child->addChild(std::make_unique<Quad>(1.f, 1.f));
    std::string log;
    auto s1 = branch->on(Event::ADDED_TO_STAGE, [&](const Event&) { log += "B+"; });
    auto s2 = grandchild->on(Event::ADDED_TO_STAGE, [&](const Event&) { log += "G+"; });
    auto s3 = grandchild->on(Event::REMOVED_FROM_STAGE, [&](const Event&) { log += "G-"; });
    auto s4 = grandchild->on(Event::ADDED, [&](const Event&) { log += "g"; });

    auto* b = stage.addChild(std::move(branch));
    EXPECT_EQ(log, "B+G+");
    // Moving within the stage leaves and joins again; a detached tree hears no stage events.
    log.clear();
    auto off = b->removeFromParent();
    EXPECT_EQ(log, "G-");
    log.clear();
    auto extra = child->addChild(std::make_unique<Quad>(1.f, 1.f));
    auto s5 = extra->on(Event::ADDED_TO_STAGE, [&](const Event&) { log += "E+"; });
    EXPECT_EQ(log, "");
    stage.addChild(std::move(off));
    EXPECT_EQ(log, "B+G+E+");
}

TEST(DisplayTree, TransformsBoundsAndConversions) {
    Stage stage(200, 200);
    auto* box = add(&stage, "box");
    box->setPosition(100, 50);
    box->setPivot(10, 10);
    box->setScale(2);
    auto* q = add<Quad>(box, "q", 20.f, 10.f);
    // Pivot (10, 10) scaled by 2 sits at (100, 50): the quad's origin lands at (80, 30).
    EXPECT_EQ(q->localToGlobal({0, 0}), (Point{80, 30}));
    EXPECT_EQ(q->bounds(nullptr), (Rect{80, 30, 40, 20}));
    EXPECT_EQ(q->globalToLocal({120, 50}), (Point{20, 10}));

    // A quarter turn clockwise: local +x points down the screen.
    box->setRotation(std::numbers::pi_v<float> / 2);
    const Point p = q->localToGlobal({10, 0});
    EXPECT_NEAR(p.x, 120, 1e-4);
    EXPECT_NEAR(p.y, 50, 1e-4);
    const Rect r = box->bounds(nullptr);
    EXPECT_NEAR(r.width, 20, 1e-4);
    EXPECT_NEAR(r.height, 40, 1e-4);

    // Mirroring keeps the size; setting a width rescales.
    box->setRotation(0);
    box->setScaleX(-2);
    EXPECT_NEAR(box->width(), 40, 1e-4);
    q->setWidth(5);
    EXPECT_NEAR(q->scaleX(), 0.25f, 1e-6);
    EXPECT_NEAR(q->bounds(q->parent()).width, 5, 1e-4);
}

TEST(DisplayTree, HitTestTakesAlphaZeroAndSkipsUntouchableInvisibleAndClipped) {
    Stage stage(100, 100);
    auto* under = add<Quad>(&stage, "under", 100.f, 100.f);
    auto* veil = add<Quad>(&stage, "veil", 50.f, 50.f);
    veil->setAlpha(0);
    EXPECT_EQ(stage.hitTest({10, 10}), veil);
    EXPECT_EQ(stage.hitTest({60, 60}), under);

    veil->setTouchable(false);
    EXPECT_EQ(stage.hitTest({10, 10}), under);
    veil->setTouchable(true);
    veil->setVisible(false);
    EXPECT_EQ(stage.hitTest({10, 10}), under);

    // An untouchable container hides all that is inside it; a clip hides what lies outside it.
    auto* group = add(&stage, "group");
    auto* inside = add<Quad>(group, "inside", 100.f, 100.f);
    group->setTouchable(false);
    EXPECT_EQ(stage.hitTest({70, 70}), under);
    group->setTouchable(true);
    group->setClipRect(Rect{0, 0, 20, 20});
    EXPECT_EQ(stage.hitTest({10, 10}), inside);
    EXPECT_EQ(stage.hitTest({70, 70}), under);
    under->setTouchable(false);
    EXPECT_EQ(stage.hitTest({70, 70}), &stage);
    EXPECT_EQ(stage.hitTest({170, 70}), nullptr);
}

TEST(DisplayTree, ChildOrderAndMovesBetweenContainers) {
    Stage stage(10, 10);
    auto* a = add<Quad>(&stage, "a", 1.f, 1.f);
    auto* b = add<Quad>(&stage, "b", 1.f, 1.f);
    auto* c = add<Quad>(&stage, "c", 1.f, 1.f);
    stage.setChildIndex(a, 2);
    EXPECT_EQ(stage.childIndex(a), 2);
    EXPECT_EQ(stage.childAt(0), b);
    stage.swapChildren(b, c);
    EXPECT_EQ(stage.childAt(0), c);
    EXPECT_EQ(stage.childByName("b"), b);

    auto* box = add(&stage, "box");
    std::string log;
    auto s1 = b->on(Event::REMOVED_FROM_STAGE, [&](const Event&) { log += "-"; });
    auto s2 = b->on(Event::ADDED_TO_STAGE, [&](const Event&) { log += "+"; });
    EXPECT_EQ(box->adopt(b), b);
    EXPECT_EQ(b->parent(), box);
    EXPECT_EQ(log, "-+");
    EXPECT_EQ(stage.numChildren(), 3);
    // A container never takes one of its ancestors.
    box->adopt(static_cast<DisplayObject*>(&stage));
    EXPECT_EQ(stage.parent(), nullptr);
}

TEST(DisplayTree, DisposedObjectStaysReadableUntilItsOwnCallbackReturns) {
    Stage stage(10, 10);
    auto* box = add(&stage, "box");
    auto* q = add<Quad>(box, "q", 1.f, 1.f);
    bool childDisposed = false;
    auto sub = box->on("close", [&](const Event& e) {
        box->dispose();
        // Still readable here: the memory goes when the dispatch has returned.
        EXPECT_EQ(e.currentTarget()->name(), "box");
        childDisposed = q->disposed();
    });
    box->dispatch("close");
    EXPECT_TRUE(childDisposed);
    EXPECT_EQ(stage.numChildren(), 0);
    // A second dispose, or a dispatch to a disposed object, does nothing; the children of a disposed
    // container can still be let go.
    auto* other = add(&stage, "other");
    add<Quad>(other, "a", 1.f, 1.f);
    add<Quad>(other, "b", 1.f, 1.f);
    auto kept = other->removeFromParent();
    kept->dispose();
    kept->dispose();
    other->disposeChildren();
    EXPECT_EQ(other->numChildren(), 0);
}

namespace {

// A container whose end runs a given action, as a view that takes down what it put beside itself.
class EndsWith : public DisplayObjectContainer {
  public:
    std::function<void()> atEnd;

  protected:
    void onDispose() override {
        if (atEnd) atEnd();
        DisplayObjectContainer::onDispose();
    }
};

}  // namespace

// Ending a container's life ends each of its children once, even where one child's end disposes its
// siblings or adds a new one.
TEST(DisplayTree, AChildWhoseEndTakesItsSiblingsAwayEndsTheirLivesOnce) {
    for (const bool addsOne : {false, true}) {
        SCOPED_TRACE(addsOne ? "adds a sibling" : "disposes its siblings");
        Stage stage(10, 10);
        auto* root = add(&stage, "root");
        auto* view = add<EndsWith>(root, "view");
        std::vector<DisplayObject*> flights;
        for (int k = 0; k < 4; ++k) flights.push_back(add<Quad>(root, "flight", 1.f, 1.f));
        DisplayObject* late = nullptr;
        view->atEnd = [&] {
            for (DisplayObject* f : flights) f->dispose();
            if (addsOne) late = add<Quad>(root, "late", 1.f, 1.f);
        };
        // Held, so the container and the children it keeps stay readable after its end.
        std::unique_ptr<DisplayObject> kept = stage.removeChild(root);
        kept->dispose();
        EXPECT_TRUE(view->disposed());
        EXPECT_EQ(root->numChildren(), addsOne ? 2 : 1) << "the flights went with the view's end";
        for (int k = 0; k < root->numChildren(); ++k) EXPECT_TRUE(root->childAt(k)->disposed()) << k;
        if (addsOne) {
            ASSERT_TRUE(late);
            EXPECT_TRUE(late->disposed()) << "a child added during the end has its life ended too";
        }
    }
}

// A listener may free the object it hears about (taken out and dropped, not disposed): the container
// that sent the event must not read it afterwards.
TEST(DisplayTree, ListenerThatFreesTheBranchDuringAddedOrRemovedLeavesTheTreeSound) {
    for (const char* type : {Event::ADDED, Event::REMOVED}) {
        SCOPED_TRACE(type);
        Stage stage(10, 10);
        auto* outer = add(&stage, "outer");
        auto* inner = add(outer, "inner");
        auto leaf = std::make_unique<Quad>(1.f, 1.f);
        Quad* raw = leaf.get();
        if (type == std::string(Event::REMOVED)) inner->addChild(std::move(leaf));
        bool dropped = false;
        auto sub = outer->on(type, [&](const Event& e) {
            if (dropped || e.target() != raw) return;
            dropped = true;
            auto gone = stage.removeChild(outer);  // frees outer, inner and the leaf here
        });
        if (leaf)
            inner->addChild(std::move(leaf));
        else
            EXPECT_EQ(inner->removeChild(raw), nullptr);
        EXPECT_TRUE(dropped);
        EXPECT_EQ(stage.numChildren(), 0);
    }
}
