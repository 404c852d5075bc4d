/*
 * Checks the score popups and praise texts that float over a level by stepping a simulated clock
 * and reading position, scale, alpha and played sounds in between. A popup hangs on the level
 * screen, may wait for a delayed start, then grows, fades and removes itself. Praise goes through
 * a shared queue: say() turns a count into an index and drops it if that index is already queued,
 * and the front entry is the one on show while the rest wait. The Borrowed handles turn false once
 * their object is gone, which is how the tests see an animation end itself.
 */
#include <gtest/gtest.h>

#include "UI/elements/ProportionTextField.h"
#include "logicGame/view/ViewFixture.h"
#include "logicGame/view/animations/PopupScore.h"
#include "logicGame/view/animations/PromotionText.h"
#include "platform/display/Borrowed.h"
#include "platform/display/Disposal.h"

using FloatingTextTest = ViewFixture;

// Colours 1, 6 and 10 have fonts of their own, while 0, 7 and even -1 end at Bookman_5, so a
// colour without its own font falls back instead of failing.
TEST_F(FloatingTextTest, PopupFontFollowsThePieceColour) {
    const std::pair<int, const char*> cases[] = {{0, "Bookman_5"},  {1, "Bookman_1"}, {6, "Bookman_6"},
                                                 {10, "Bookman_7"}, {7, "Bookman_5"}, {-1, "Bookman_5"}};
    for (auto [colour, font] : cases) {
        PopupScore popup(800, colour);
        EXPECT_EQ(popup.textField()->fontName(), font) << colour;
        EXPECT_EQ(popup.textField()->text(), "800");
    }
}

TEST_F(FloatingTextTest, DelayedPopupStandsLowerStartsLateAndEndsItself) {
    // A moved and scaled level screen: the screen point lands in its own coordinates.
    host->screen->setPosition(40, 10);
    host->screen->setScale(2);
    // The screen's position is taken off before its scale is divided out: (240 - 40) / 2 = 100 and
    // (210 - 10) / 2 = 100. A delayed popup then stands DELAYED_DROP lower.
    platform::Borrowed<PopupScore> popup = PopupScore::addScore(500, {240, 210}, 0, 0.4);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->parent(), host->screen);
    EXPECT_FLOAT_EQ(popup->x(), 100);
    EXPECT_FLOAT_EQ(popup->y(), 100 + PopupScore::DELAYED_DROP);
    EXPECT_EQ(popup->textField()->fontName(), "Bookman_5");

    // The 0.4 s delay runs out here with the scale still at 0. Growing takes the next 0.4 s,
    // checked halfway and at its end; 0.1 s of rest and 0.8 s of fading complete the 1.3 s.
    d().stepMs(400);
    EXPECT_FLOAT_EQ(popup->scaleX(), 0) << "still waiting for its start";
    d().stepMs(200);
    EXPECT_GT(popup->scaleX(), 0);
    EXPECT_LT(popup->scaleX(), 1);
    d().stepMs(200);  // grown
    EXPECT_FLOAT_EQ(popup->scaleX(), 1);
    d().stepMs(500);  // fading: 0.1 s wait, then 0.4 of the 0.8 s fade
    EXPECT_NEAR(popup->alpha(), 0.5, 0.03);
    EXPECT_LT(popup->y(), 100 + PopupScore::DELAYED_DROP);
    d().stepMs(400 + 17);  // 1.3 s after its start
    EXPECT_FALSE(popup);
    EXPECT_EQ(host->screen->numChildren(), 0);
    EXPECT_EQ(d().juggler().size(), 1u) << "only the level clock is left";
}

// Just 200 of the 400 ms delay have passed, so the popup is ended while its start is still
// pending. A second destroyPopup() must do no harm. The raw pointer stays usable because the
// disposal scope puts off the deletion, and the handle turns false once that scope closes.
TEST_F(FloatingTextTest, PopupEndedBeforeItsDelayedStartIsNeverShown) {
    platform::Borrowed<PopupScore> popup = PopupScore::addScore(150, {10, 10}, 0, 0.4);
    d().stepMs(200);
    {
        // As inside a callback, where the popup stays readable until the callback returns.
        platform::DisposalScope scope;
        PopupScore* raw = popup.get();
        raw->destroyPopup();
        raw->destroyPopup();
    }
    EXPECT_FALSE(popup);
    EXPECT_EQ(host->screen->numChildren(), 0);
    d().stepMs(1000);  // the cancelled start runs nothing
    EXPECT_EQ(host->screen->numChildren(), 0);
}

TEST_F(FloatingTextTest, PopupWithoutALevelScreenIsRefused) {
    host.reset();
    EXPECT_EQ(PopupScore::addScore(10, {0, 0}), nullptr);
}

// An index of -1 means no praise. 3 gives 0, 6 gives 1, and 9, 18 and 27 share 2, while 12, 15, 0
// and -9 give nothing although they divide by three.
TEST_F(FloatingTextTest, CountsThatEarnPraise) {
    const std::pair<int, int> cases[] = {{1, -1},  {2, -1},  {3, 0},  {4, -1}, {6, 1},  {9, 2},
                                         {12, -1}, {15, -1}, {18, 2}, {27, 2}, {0, -1}, {-9, -1}};
    for (auto [count, idx] : cases) EXPECT_EQ(PromotionText::indexForCount(count), idx) << count;
}

TEST_F(FloatingTextTest, PraiseOfOneChainShowsInTurnAndRepeatsAreDropped) {
    for (int combo = 1; combo <= 10; ++combo) PromotionText::say(combo);
    EXPECT_EQ(PromotionText::queued(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(newPlays(), (std::vector<std::string>{"NiceOne_0"}));
    // The same count once more while its praise waits: nothing is added.
    PromotionText::say(18);
    EXPECT_EQ(PromotionText::queued(), (std::vector<int>{0, 1, 2}));

    // The 17 ms are added once: they carry the clock just past the end of the first show, and the
    // later steps of 1300 ms keep that lead.
    d().stepMs(1300 + 17);
    EXPECT_EQ(newPlays(), (std::vector<std::string>{"Brilliant_0"}));
    EXPECT_EQ(PromotionText::queued(), (std::vector<int>{1, 2}));
    d().stepMs(1300);
    EXPECT_EQ(newPlays(), (std::vector<std::string>{"Magnificent_0"}));
    // Showing counts as queued too.
    PromotionText::say(27);
    EXPECT_EQ(PromotionText::queued(), (std::vector<int>{2}));
    d().stepMs(1300);
    EXPECT_TRUE(PromotionText::queued().empty());
    EXPECT_EQ(OverlayRoot::get()->numChildren(), 1) << "only the level screen is left on the stage";

    // Once gone it may come again, with the next variant of its sound.
    endPlays();
    // 18 maps to index 2 just as 9 did, so this is the second play of the same praise.
    PromotionText::say(18);
    EXPECT_EQ(newPlays(), (std::vector<std::string>{"Magnificent_1"}));
}

TEST_F(FloatingTextTest, PraiseRisesAndFadesInOnePointThreeSeconds) {
    PromotionText::showText(PromotionText::CHEST_ON_FIELD);
    auto* text = dynamic_cast<PromotionText*>(stage().childAt(stage().numChildren() - 1));
    ASSERT_TRUE(text);
    const float y0 = text->y();
    EXPECT_FLOAT_EQ(text->x(), 320);
    EXPECT_FLOAT_EQ(y0, 480);
    EXPECT_EQ(text->word()->text(), "Chest is on the field");
    EXPECT_EQ(text->word()->fontName(), "Bookman_4");
    EXPECT_FLOAT_EQ(text->word()->boxWidth(), 620);
    EXPECT_FLOAT_EQ(text->word()->boxHeight(), 60.f * 640 / 480);
    EXPECT_FLOAT_EQ(text->word()->fontSize(), 44.f * 960 / 800);
    // The raw pointer dangles once the text has removed itself, so its end is read through a
    // handle.
    platform::Borrowed<PromotionText> watch = text;
    d().stepMs(300);
    EXPECT_FLOAT_EQ(text->scaleX(), 1);
    EXPECT_FLOAT_EQ(text->y(), y0 - PromotionText::APPEAR_RISE);
    d().stepMs(1000);
    EXPECT_FALSE(watch);
}

TEST_F(FloatingTextTest, SoundVariantsCycleAndAChestNoticeWaitsItsTurn) {
    std::vector<std::string> sounds;
    // Two steps a round are enough for the praise and the notice queued behind it in round 0, so
    // the next say(3) finds an empty queue. The fourth praise wraps round to variant 0.
    for (int k = 0; k < 4; ++k) {
        PromotionText::say(3);
        if (k == 0) PromotionText::showText(PromotionText::CHEST_ON_FIELD);
        for (auto& s : newPlays()) sounds.push_back(s);
        d().stepMs(1317);
        for (auto& s : newPlays()) sounds.push_back(s);
        d().stepMs(1317);
        endPlays();
    }
    EXPECT_EQ(sounds, (std::vector<std::string>{"NiceOne_0", "ChestIsOnTheField_0", "NiceOne_1", "NiceOne_2",
                                                "NiceOne_0"}));
}

TEST_F(FloatingTextTest, APraiseWhoseRootWentDoesNotHoldTheQueue) {
    PromotionText::say(3);
    PromotionText::say(6);
    // The root's content goes away mid-show (the end of the run): the texts leave with it.
    stage().disposeChildren();
    d().stepMs(20);
    EXPECT_TRUE(PromotionText::queued().empty());
    auto* root = stage().addChild(std::make_unique<platform::DisplayObjectContainer>());
    OverlayRoot::set(root);
    PromotionText::say(9);
    // The praise for 6 was dropped with the old root and never sounded. NiceOne_0 is listed
    // because this is the first time the plays are collected.
    EXPECT_EQ(newPlays(), (std::vector<std::string>{"NiceOne_0", "Magnificent_0"}));
}
