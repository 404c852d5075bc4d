/*
 * Checks the message window's texts, buttons and layout, and that it runs exactly one of its two
 * callbacks exactly once however it is closed. A test shows the window, fetches it as the active
 * one through open(), lets its movement finish with settle(), then taps or closes it and reads the
 * counters. The callbacks capture the fixture and raise oks and cancels, so a test that opens
 * several windows has to zero them in between.
 */
#include "UI/window/MessageWindow.h"

#include "UI/elements/ProportionTextField.h"
#include "UI/elements/WndSimpleTitle.h"
#include "platform/text/TextField.h"
#include "support/WindowFixture.h"

namespace {

class MessageWindowTest : public WindowFixture {
  protected:
    MessageWindow* open() {
        auto* w = dynamic_cast<MessageWindow*>(WindowHelper::getActiveWindow());
        EXPECT_TRUE(w);
        return w;
    }
    // Half a second covers the window's movement both ways: it is stepped after showing, and again
    // after closing before a test asks whether the window is gone.
    void settle() { d().stepMs(500); }
    int oks = 0, cancels = 0;
};

}  // namespace

TEST_F(MessageWindowTest, ADoubleTapOnOkCallsOnOkOnce) {
    WindowHelper::show<MessageWindow>(
        {{"msg", "Sure?"}, {"title", "Question"}, {"onOk", [this] { ++oks; }}, {"onCancel", [this] {
                                                                                    ++cancels;
                                                                                }}});
    MessageWindow* w = open();
    settle();
    EXPECT_EQ(w->message()->text(), "Sure?");
    EXPECT_EQ(w->title()->text(), "Question");
    ASSERT_TRUE(w->cancelButton());

    d().tap(w->okButton());
    // The second tap comes while the window is already closing, without a step in between, so a
    // button that still listened would raise oks to 2.
    d().tap(w->okButton());
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(cancels, 0) << "OK closes through the base";
    d().stepMs(400);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(oks, 1);
}

TEST_F(MessageWindowTest, EveryOtherWayOutCallsOnCancelOnce) {
    struct Case {
        const char* what;
        // The window comes as an argument because the table is built before any of the four
        // windows exists.
        std::function<void(MessageWindow*)> close;
    };
    const Case cases[] = {
        {"cancel", [this](MessageWindow* w) { d().tap(w->cancelButton()); }},
        {"close button", [this](MessageWindow* w) { d().tap(w->closeButton()); }},
        {"back key", [](MessageWindow*) { WindowHelper::getActiveWindow()->onCloseClick(); }},
        {"close all", [](MessageWindow*) { WindowHelper::closeAll(); }},
    };
    for (const Case& c : cases) {
        // One fixture serves all four passes, so without the reset the second pass would find
        // cancels at 2.
        oks = cancels = 0;
        WindowHelper::show<MessageWindow>(
            {{"msg", "m"}, {"onOk", [this] { ++oks; }}, {"onCancel", [this] { ++cancels; }}});
        MessageWindow* w = open();
        settle();
        c.close(w);
        WindowHelper::closeAll();  // a second request changes nothing
        EXPECT_EQ(cancels, 1) << c.what;
        EXPECT_EQ(oks, 0) << c.what;
        settle();
        EXPECT_FALSE(WindowHelper::isWndShown<MessageWindow>()) << c.what;
    }
}

TEST_F(MessageWindowTest, WithoutOnOkThereIsOnlyOkCentredAndAnEmptyTitleWarns) {
    MessageWindow::show("No network");
    MessageWindow* w = open();
    settle();
    // With no callback given there is nothing to decline, so the cancel button is missing, not
    // merely hidden; the row's child count confirms it.
    EXPECT_EQ(w->cancelButton(), nullptr);
    EXPECT_EQ(w->buttonRow()->numChildren(), 1);
    EXPECT_EQ(w->title()->text(), "Warning");
    // OK alone, centred across the 500 wide background, at the row's height
    EXPECT_FLOAT_EQ(w->buttonRow()->x(), float(int(500 - w->okButton()->width()) >> 1));
    EXPECT_FLOAT_EQ(w->buttonRow()->y(), MessageWindow::ROW_Y);
    EXPECT_EQ(count("PopUpMiniSoobshenie"), 1);
    d().tap(w->okButton());
    settle();
    EXPECT_FALSE(WindowHelper::isWndShown<MessageWindow>());
}

TEST_F(MessageWindowTest, BothButtonsStandInARowAndOkMayBeRelabelled) {
    MessageWindow::show(
        "m", [this] { ++oks; }, "Buy", "Shop");
    MessageWindow* w = open();
    EXPECT_EQ(w->title()->text(), "Shop");
    ASSERT_TRUE(w->okButton()->labelField());
    EXPECT_EQ(w->okButton()->labelField()->text(), "Buy");
    EXPECT_EQ(w->cancelButton()->labelField()->text(), "Cancel");
    EXPECT_FLOAT_EQ(w->cancelButton()->x(), w->okButton()->width() + MessageWindow::BUTTON_GAP);
    // 0.8 of 640 over 500 wide: the body is scaled by 1.02
    EXPECT_FLOAT_EQ(w->res()->scaleX(), 1.02f);

    MessageWindow::show("dropped");  // one message window at a time
    EXPECT_EQ(w->message()->text(), "m");
}
