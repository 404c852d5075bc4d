/*
 * Checks the cards that show a friend's photo, name, score and level, the slots of the new-chapter
 * window, and the friend picker those slots open. Friends, language and social network are global
 * registries, so the fixture fills them before each test and clears them after it. Cards are put
 * on the stage and given a person by initUser, which may be called again to show someone else. The
 * picker tests follow a tap through the window helper to the parameters the window was opened
 * with.
 */
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/UserPhotoFrame.h"
#include "UI/elements/UserViewWithBoldFrame.h"
#include "UI/elements/WndSimpleTitle.h"
#include "UI/elements/friendelements/NewChapterFriendItem.h"
#include "UI/elements/friendelements/ScoreBeatenUser.h"
#include "UI/elements/friendelements/ScoreBeatenUserOwner.h"
#include "UI/window/SendRequestFriendsWindow.h"
#include "managers/Friends.h"
#include "net/social/SNConnection.h"
#include "netuser/Friend.h"
#include "support/SocialFriends.h"
#include "support/WindowFixture.h"

namespace {

// Adds the card pictures, the texts of the window titles and a social network to the window
// fixture.
class FriendCardsTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        picture("photo_border", 110, 110, 0x804000);
        picture("users_frame", 100, 100, 0x4080c0);
        picture("user_frame_border_50", 56, 56, 0x402000);
        picture("win_bg_6", 720, 780, 0xc0a060);
        Language::init({{"ask_friend", "Ask a friend"},
                        {"send_help_open_new_chapter", "Ask your friends to open the new chapter"},
                        {"send_help_level_failed", "Ask your friends for help"},
                        {"enjoy_game_with_friends", "Play together with friends"}});
        SNConnection::create(SNConnection::PLATFORM_VK);
        // Starts from an empty registry, as the order and number of friends are compared exactly
        // below; TearDown empties it again before the base goes down.
        Friends::reset();
    }
    void TearDown() override {
        Friends::reset();
        SNConnection::reset();
        WindowFixture::TearDown();
    }

    template <class Card>
    Card* card(User& user, int score) {
        // The card is put on the stage before it gets its person. The stage owns it, so a test
        // ends it with destroy and must not use the pointer afterwards.
        auto* c = stage().addChild(std::make_unique<Card>());
        c->initUser(user, score);
        return c;
    }
};

}  // namespace

// Cards with and without a score: the score line is there only for a score above 0, and the photo
// keeps its place under (or over) whatever lines there are.
TEST_F(FriendCardsTest, TheScoreLineShowsOnlyForAScoreAndThePhotoMakesRoomForIt) {
    auto ann = socialFriend("1", "Ann", "Lee");
    struct Case {
        int score;
        const char* line;  // nullptr: no score line
    };
    for (const Case& t : {Case{0, nullptr}, Case{-3, nullptr}, Case{1, "1"}, Case{12500, "12500"}}) {
        SCOPED_TRACE(t.score);
        // Height of the text block: the name line, plus the score line only when one is expected.
        // For the scores 0 and -3 it is the name height alone, and the photo moves up accordingly.
        const float lines =
            float(ScoreBeatenUser::NAME_HEIGHT + (t.line ? ScoreBeatenUser::SCORE_HEIGHT : 0));

        auto* lower = card<ScoreBeatenUser>(*ann, t.score);
        EXPECT_EQ(lower->nameText()->text(), "Ann");
        EXPECT_FLOAT_EQ(lower->nameText()->y(), 0);
        // An assert, not an expect, because the next check reads through scoreText(), which is
        // null without a score.
        ASSERT_EQ(lower->scoreText() != nullptr, t.line != nullptr);
        if (t.line) {
            EXPECT_EQ(lower->scoreText()->text(), t.line);
        }
        EXPECT_FLOAT_EQ(lower->photo()->x(), 20);
        EXPECT_FLOAT_EQ(lower->photo()->y(), lines + 5);

        // The owner's card is laid out the other way up: the photo stays at 0 whatever the score,
        // and the name follows 10 px under it, with the score below the name.
        auto* upper = card<ScoreBeatenUserOwner>(*ann, t.score);
        EXPECT_FLOAT_EQ(upper->photo()->x(), 20);
        EXPECT_FLOAT_EQ(upper->photo()->y(), 0);
        const float nameY = upper->photo()->height() + 10;
        EXPECT_FLOAT_EQ(upper->nameText()->y(), nameY);
        ASSERT_EQ(upper->scoreText() != nullptr, t.line != nullptr);
        if (t.line) {
            EXPECT_FLOAT_EQ(upper->scoreText()->y(), nameY + ScoreBeatenUser::NAME_HEIGHT);
        }

        // Both cards go at the end of each round, so the next score starts without cards of this
        // one.
        lower->destroy();
        upper->destroy();
    }
}

TEST_F(FriendCardsTest, TheLevelStandsOnTheAskedSideOfThePhotoInItsColour) {
    auto ann = socialFriend("1", "Ann", "Lee");
    struct Case {
        bool right;
        uint32_t color;
        platform::HAlign align;
    };
    for (const Case& t :
         {Case{true, 0xBD4303, platform::HAlign::Left}, Case{false, 0x628207, platform::HAlign::Right}}) {
        SCOPED_TRACE(t.right);
        // Both cards are cast to the base so that one loop can hold them. One has a score and the
        // other none, so the level is tested against a photo under the text and a photo at the
        // top.
        for (ScoreBeatenUser* c : {static_cast<ScoreBeatenUser*>(card<ScoreBeatenUser>(*ann, 40)),
                                   static_cast<ScoreBeatenUser*>(card<ScoreBeatenUserOwner>(*ann, 0))}) {
            SCOPED_TRACE(c->typeName());
            c->setLevel(3);  // replaced by the next call, not stacked
            c->setLevel(17, t.right);
            int levels = 0;
            // Found by name: two children called "level" would mean that the second setLevel call
            // had drawn its number over the first.
            for (int i = 0; i < c->numChildren(); ++i) levels += c->childAt(i)->name() == "level";
            EXPECT_EQ(levels, 1);
            ProportionTextField* level = c->levelText();
            EXPECT_EQ(level->text(), "17");
            EXPECT_EQ(level->color(), t.color);
            EXPECT_EQ(level->hAlign(), t.align);
            // Measured from the photo and not from the card, so the number moves down with the
            // photo when lines stand above it.
            EXPECT_FLOAT_EQ(level->y(), c->photo()->y() + 15);
            // The text is aligned towards the photo: on the right side it starts at or after the
            // photo's right edge, on the left side it ends at or before its left edge.
            if (t.right) {
                EXPECT_GE(level->x(), c->photo()->x() + c->photo()->width());
            } else {
                EXPECT_LE(level->x() + level->width(), c->photo()->x());
            }
            c->destroy();
        }
    }
}

// The stand-in shell hands out no photo views: the card shows the default avatar instead. A card
// shown anew, or destroyed, lets go of the photo it showed.
TEST_F(FriendCardsTest, APersonWithoutAPhotoViewShowsTheDefaultAvatarAndTheCardLetsGoOfIt) {
    auto ann = socialFriend("1", "Ann", "Lee");
    ASSERT_EQ(ann->userpic(), nullptr);
    auto* c = card<ScoreBeatenUser>(*ann, 10);
    // Taken before the card is shown anew, because photo() leads to the new person's holder after
    // that.
    const auto first = c->photo()->holder();
    ASSERT_TRUE(first);
    EXPECT_NE(first->picture(), nullptr);

    auto bob = socialFriend("2", "Bob", "Ray");
    // The new score of 0 must also remove the score line that the first person's 10 had brought
    // in.
    c->initUser(*bob, 0);
    EXPECT_TRUE(first->isDestroyed());
    EXPECT_EQ(c->nameText()->text(), "Bob");
    EXPECT_EQ(c->scoreText(), nullptr);
    const auto second = c->photo()->holder();
    c->destroy();
    EXPECT_TRUE(second->isDestroyed());
    EXPECT_EQ(stage().numChildren(), 1);  // only the windows' layer is left
}

// The new-chapter window fills slots with the friends who helped: those only sound when tapped; an
// empty one asks the app friends for help with the episode through the picker.
TEST_F(FriendCardsTest, FilledSlotsOnlySoundAndAnEmptyOneOpensThePickerForTheChapter) {
    for (const char* id : {"1", "2", "3"})
        Friends::addAppFriend(socialFriend(id, "F" + std::string(id), "L"));
    // The friends were added as 1, 2, 3, but the ids afterwards follow the order of this update:
    // 2, 1, 3. The picker has to offer them in that same order.
    Friends::updateFriends({{{"id", "2"}, {"internal_id", "i2"}},
                            {{"id", "1"}, {"internal_id", "i1"}},
                            {{"id", "3"}, {"internal_id", "i3"}}});
    ASSERT_EQ(Friends::appFriendIds(), (std::vector<std::string>{"2", "1", "3"}));

    std::vector<NewChapterFriendItem*> slots;
    for (int i = 0; i < 3; ++i) {
        slots.push_back(stage().addChild(std::make_unique<NewChapterFriendItem>()));
        slots.back()->setPosition(float(20 + 150 * i), 300);
    }
    EXPECT_EQ(slots[2]->text()->text(), "Ask a friend");
    slots[0]->setUser(Friends::appFriendsObj().at("1"));
    slots[1]->setUser(Friends::appFriendsObj().at("2"));
    // A null user is allowed and leaves the slot as it was built, with the invitation text and the
    // tap that opens the picker.
    slots[2]->setUser(nullptr);  // nobody to show: the slot stays empty
    EXPECT_EQ(slots[0]->text()->text(), "F1 L");
    EXPECT_EQ(slots[0]->user()->userId(), "1");
    EXPECT_TRUE(slots[0]->photo()->userPhoto());
    EXPECT_EQ(slots[2]->user(), nullptr);

    for (NewChapterFriendItem* filled : {slots[0], slots[1]}) {
        // Stopping the sounds lets the next click be counted as a new one. The test compares with
        // the count just before the tap, so earlier clicks don't matter.
        Sounds::stopAll();  // the last click has sounded out
        settle();
        const int clicks = count("ClickGreenKnob");
        d().tap(filled);
        EXPECT_EQ(count("ClickGreenKnob"), clicks + 1);
        EXPECT_EQ(WindowHelper::countShownWindows(), 0);
    }
    d().tap(slots[2]);
    auto* picker = dynamic_cast<SendRequestFriendsWindow*>(WindowHelper::getActiveWindow());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->params().value<std::string>("requestType"), "episode");
    // The parameter holds the language key; the translated text appears only in the title that the
    // window builds from it.
    EXPECT_EQ(picker->params().value<std::string>("title"), "send_help_open_new_chapter");
    // Asking for the exact type gives a pointer, null when the entry is absent or of another type,
    // hence the assert before it is read.
    const auto* users = picker->params().get<std::vector<std::string>>("users");
    ASSERT_NE(users, nullptr);
    EXPECT_EQ(*users, Friends::appFriendIds());
    EXPECT_EQ(picker->title()->text(), "Ask your friends to open the new chapter");
    // A second tap while the picker is open opens no second one.
    d().tap(slots[2]);
    EXPECT_EQ(WindowHelper::countShownWindows(), 1);

    for (NewChapterFriendItem* s : slots) s->destroyButton();
}

// The picker opens in the window of its mode; closed by its close button it reports no send, so the
// window that opened it hands out no reward for a request that never went out.
TEST_F(FriendCardsTest, ThePickerShowsItsModeAndItsCloseButtonReportsNoSend) {
    Friends::addInvitableFriend(socialFriend("7", "Inv", "Ite"));
    struct Case {
        const char* mode;
        const char* title;
        const char* type;
    };
    // Each mode settles both the title key and the request type. The last case is a mode that
    // doesn't exist, which falls back to the invitation.
    for (const Case& t :
         {Case{SendRequestFriendsWindow::MODE_INVITE, "enjoy_game_with_friends", "invite"},
          Case{SendRequestFriendsWindow::MODE_ASK_HELP_LEVEL_FAILED, "send_help_level_failed", "level"},
          Case{"what", "enjoy_game_with_friends", "invite"}}) {
        SCOPED_TRACE(t.mode);
        SendRequestFriendsWindow::show(t.mode);
        auto* picker = dynamic_cast<SendRequestFriendsWindow*>(WindowHelper::getActiveWindow());
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->params().value<std::string>("title"), t.title);
        EXPECT_EQ(picker->params().value<std::string>("requestType"), t.type);
        EXPECT_EQ(picker->title()->text(), Language::getString(t.title));
        WindowHelper::closeAll();
        // Closing takes time, so the window is given 500 ms to go before the next mode opens its
        // own and asks for the active one.
        d().stepMs(500);
    }

    int sent = 0;
    // Opened with its parameters directly, so that the test can pass its own send callback. The
    // callback counts into a local variable and so may run only while this test does.
    WindowHelper::show<SendRequestFriendsWindow>({{"title", "enjoy_game_with_friends"},
                                                  {"requestType", "invite"},
                                                  {"users", Friends::invitableFriendIds()},
                                                  {"onOnSendRequest", [&sent] { ++sent; }}});
    auto* picker = WindowHelper::getActiveWindow();
    // The window is given time to finish opening before its close button is tapped, and the same
    // time to close before the windows are counted.
    d().stepMs(500);
    d().tap(picker->closeButton());
    d().stepMs(500);
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);
    EXPECT_EQ(sent, 0);
}
