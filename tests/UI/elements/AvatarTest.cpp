/*
 * Follows an avatar from the request for its picture to the pixels on the stage. The fixture puts
 * a scripted shell behind User, so a friend's request ends up as a stored pair of callbacks and
 * the test decides when the picture arrives or fails. The holders that a friend hands out go into
 * a framed or a rounded view, and the tests then finish loads, drop holders or destroy views in
 * different orders. The shell has to be set before a friend asks for a picture. Other tests fill
 * holders straight from the atlas and need no load.
 */
#include <gtest/gtest.h>

#include "UI/elements/UiUserShell.h"
#include "UI/elements/UserPhoto.h"
#include "UI/elements/UserPhotoFrame.h"
#include "UI/elements/UserViewWithBoldFrame.h"
#include "UI/loaders/LoaderAnimation.h"
#include "netuser/Friend.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/draw/MaskedContainer.h"
#include "support/UiFixture.h"

namespace {

// The UI kit's shell with a picture loader that the test finishes by hand.
class ScriptedShell final : public UiUserShell {
  public:
    // One pending request. Calling onComplete or onError is the test's way to end it, and until
    // then the holders that wait for it keep their spinner.
    struct Load {
        std::function<void(Picture)> onComplete;
        std::function<void()> onError;
    };
    void loadPicture(const std::string&, std::function<void(Picture)> onComplete,
                     std::function<void()> onError) override {
        // The address is dropped, so a test finds a load by its position, which is the order of
        // the requests.
        loads.push_back({std::move(onComplete), std::move(onError)});
    }
    // Finished loads stay in the list, so indexes don't shift, and a loop over the list also calls
    // loads that have already failed or completed.
    std::vector<Load> loads;
};

class AvatarTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The fixture keeps its own pointer to the shell, typed as the scripted class, because the
        // tests reach into its loads after User has been given it.
        shell = std::make_shared<ScriptedShell>();
        User::setShell(shell);
        picture("photo_border", 60, 60, 0x804000);
        picture("users_frame", 80, 80, 0x00ff00);
        picture("wide", 200, 150, 0xff0000);
        // A thin frame: opaque 4 px border, clear inside.
        std::vector<uint8_t> px(58 * 58 * 4, 0);
        // The border covers 0 to 3 and 54 to 57 on both axes, which leaves a clear 50 by 50 hole
        // starting at 4. Pixel (1, 1) starts at byte (58 + 1) * 4 = 236.
        for (int y = 0; y < 58; ++y)
            for (int x = 0; x < 58; ++x) {
                uint8_t* p = &px[size_t(y * 58 + x) * 4];
                if (x < 4 || y < 4 || x >= 54 || y >= 54) p[0] = p[1] = p[2] = 40, p[3] = 255;
            }
        Atlases::addTexture("user_frame_border_50", platform::Texture::fromPixels(58, 58, px.data()));
        // On a black stage a clear or masked pixel reads as 0x000000, which the pixel checks below
        // rely on.
        stage().setColor(0x000000);
    }
    void TearDown() override {
        // The shell is unset before the base fixture is torn down, so User doesn't carry this
        // test's shell into the next one.
        User::setShell(nullptr);
        UiFixture::TearDown();
    }
    // A friend whose picture is loaded through the scripted shell.
    std::shared_ptr<UserPhoto> userpic(Friend& f) {
        // The counter goes up before it is used, so the first picture of a test ends in p1.jpg. A
        // new address for each call keeps one test picture from being taken for another.
        f.loadFromObject({{"photo_100", "https://host/p" + std::to_string(++pictures) + ".jpg"}});
        // The cast gives null if the holder is of another class. The caller has to keep the
        // result: a holder that nobody else owns is gone at the end of the statement.
        return std::dynamic_pointer_cast<UserPhoto>(f.userpic());
    }
    // Makes an opaque red bitmap by writing the red and alpha bytes of each four-byte pixel and
    // leaving green and blue as they were created.
    static std::shared_ptr<const platform::Bitmap> redPicture(int w, int h) {
        auto b = std::make_shared<platform::Bitmap>(w, h);
        for (size_t i = 0; i < b->rgba.size(); i += 4) b->rgba[i] = 255, b->rgba[i + 3] = 255;
        return b;
    }
    // Counts the objects of exactly this type name in the tree, the root included. The comparison
    // adds 0 or 1, and the walk goes deeper only where an object is a container.
    static int inTree(platform::DisplayObject* root, const std::string& type) {
        int n = std::string(root->typeName()) == type;
        if (auto* c = dynamic_cast<platform::DisplayObjectContainer*>(root))
            for (int i = 0; i < c->numChildren(); ++i) n += inTree(c->childAt(i), type);
        return n;
    }

    std::shared_ptr<ScriptedShell> shell;
    // The test framework builds a new fixture for each test, so numbering starts again at p1.
    int pictures = 0;
};

}  // namespace

TEST_F(AvatarTest, APhotoIsShownAHundredWideAndHalfThatInAFramedAvatar) {
    auto holder = UserPhoto::create();
    holder->addPhoto(Atlases::getTexture("wide"));
    EXPECT_FLOAT_EQ(holder->view()->width(), 100);
    // The 200 by 150 picture is scaled by 100 / 200 = 0.5 on both axes, so 150 becomes 75.
    EXPECT_FLOAT_EQ(holder->view()->height(), 75);

    auto* view = stage().addChild(std::make_unique<UserViewWithBoldFrame>());
    view->addUserPhoto(holder);
    // Bounds are taken in the view's space, so they include the halving done by the view: 100 by
    // 75 becomes 50 by 37.5.
    const platform::Rect shown = holder->view()->bounds(view);
    EXPECT_FLOAT_EQ(shown.width, 50);
    EXPECT_FLOAT_EQ(shown.height, 37.5);
    // between the white square and the frame; the frame centred on the square, the pivot in the middle
    EXPECT_EQ(holder->view()->parent(), view->square()->parent());
    EXPECT_GT(holder->view()->parent()->childIndex(holder->view()),
              holder->view()->parent()->childIndex(view->square()));
    // The 60 px border is centred on a 50 px square: (50 - 60) / 2 = -5.
    EXPECT_FLOAT_EQ(view->frame()->x(), -5);
    EXPECT_FLOAT_EQ(view->pivotX(), 25);
    EXPECT_FLOAT_EQ(view->pivotY(), 25);

    auto origin = UserPhoto::create();
    origin->addOriginPhoto(Atlases::getTexture("wide"));
    // addOriginPhoto leaves the picture at its own 200 px, unlike addPhoto.
    EXPECT_FLOAT_EQ(origin->view()->width(), 200);
    auto ava = UserPhoto::create();
    ava->addDefaultAva();
    EXPECT_FLOAT_EQ(ava->view()->width(), 100);
    EXPECT_FALSE(ava->picture()->touchable());
}

TEST_F(AvatarTest, ASpinnerGivesWayToThePicture) {
    auto holder = UserPhoto::create();
    holder->addLoadingAnimation();
    holder->addLoadingAnimation();  // one spinner however often asked
    EXPECT_EQ(inTree(holder->view(), "LoaderAnimation"), 1);
    // The spinner already gives the holder its full size, so a view that measures it before the
    // picture comes gets the right room.
    EXPECT_FLOAT_EQ(holder->view()->width(), UserPhoto::PHOTO_SIZE);
    holder->removeLoadingAnimation();
    holder->addPhoto(Atlases::getTexture("users_frame"));
    EXPECT_EQ(inTree(holder->view(), "LoaderAnimation"), 0);
    // The picture is the one child left, so the spinner took everything it had added with it.
    EXPECT_EQ(holder->view()->numChildren(), 1);
    EXPECT_EQ(holder->view()->childAt(0), holder->picture());
}

TEST_F(AvatarTest, ASecondHolderReplacesTheFirstWhichLivesOnUnshown) {
    auto* view = stage().addChild(std::make_unique<UserViewWithBoldFrame>());
    auto first = UserPhoto::create(), second = UserPhoto::create();
    first->addPhoto(Atlases::getTexture("wide"));
    view->addUserPhoto(first);
    view->addUserPhoto(second);
    EXPECT_FALSE(view->contains(first->view()));
    EXPECT_TRUE(view->contains(second->view()));
    // Replacing a holder takes it off the view but doesn't destroy it, because whoever made it may
    // still hold it and fill it.
    EXPECT_FALSE(first->isDestroyed());
    first->addDefaultAva();  // its producer may still fill it
    EXPECT_FALSE(view->contains(first->view()));
    EXPECT_EQ(view->userPhoto(), second);

    // The view takes down the holder it has at that moment. The one it showed earlier is left
    // alone.
    view->destroyUserView();
    EXPECT_TRUE(second->isDestroyed());
    EXPECT_FALSE(first->isDestroyed());
    second->addPhoto(Atlases::getTexture("wide"));  // a late picture for a destroyed holder: nothing

    // A view that never got a holder is destroyed all the same.
    auto* bare = stage().addChild(std::make_unique<UserViewWithBoldFrame>());
    // The watch is taken beforehand because the raw pointer must not be read once the view has
    // been destroyed.
    const auto alive = bare->lifeWatch();
    bare->destroyUserView();
    EXPECT_TRUE(alive.expired());
}

TEST_F(AvatarTest, TheRoundedAvatarShowsThePictureThatArrivesAfterItWasBuilt) {
    Friend mate;
    auto holder = userpic(mate);
    ASSERT_TRUE(holder && holder->spinner());
    auto* avatar = stage().addChild(std::make_unique<UserPhotoFrame>(holder));
    // The mask is 50 wide while the spinner still turns. With the 58 px frame that puts the masked
    // view at (58 - 50) / 2 = 4.
    EXPECT_EQ(avatar->maskedView()->mask()->width, 50);
    EXPECT_FLOAT_EQ(avatar->maskedView()->x(), 4);
    EXPECT_EQ(avatar->numChildren(), 2);
    EXPECT_EQ(avatar->childAt(1), avatar->frame());
    EXPECT_TRUE(frame().near(29, 29, 0x000000)) << "the spinner's veil is clear";

    // The 120 px picture is brought to 100 and then halved to 50, so it spans 4 to 53 in the
    // avatar and pixel 53 is its last column.
    shell->loads.at(0).onComplete(redPicture(120, 120));
    const Frame f = frame();
    EXPECT_TRUE(f.near(29, 29, 0xff0000)) << "the picture";
    EXPECT_TRUE(f.near(2, 2, 0x282828)) << "the frame on top";
    EXPECT_TRUE(f.near(4, 4, 0x000000)) << "the rounded corner of the mask";
    EXPECT_TRUE(f.near(53, 29, 0xff0000)) << "the picture's half width, 4 in";
    EXPECT_EQ(inTree(avatar, "LoaderAnimation"), 0);
    EXPECT_TRUE(Atlases::getTexture("https://host/p1.jpg")) << "the picture's texture is registered";
}

TEST_F(AvatarTest, TheMaskOfAnEmptyHolderStillLeavesRoomForItsPicture) {
    auto holder = UserPhoto::create();
    auto* avatar = stage().addChild(std::make_unique<UserPhotoFrame>(holder));
    // An empty holder has no size to measure, so the mask falls back to a minimum. Without it the
    // picture added below would be cut away entirely.
    EXPECT_EQ(avatar->maskedView()->mask()->width, UserPhotoFrame::MIN_MASK_SIZE);
    EXPECT_EQ(avatar->maskedView()->mask()->height, UserPhotoFrame::MIN_MASK_SIZE);
    holder->addPhoto(Atlases::getTexture("wide"));
    EXPECT_TRUE(frame().near(29, 29, 0xff0000));

    // A rounded avatar of no holder at all is a frame.
    auto* none = stage().addChild(std::make_unique<UserPhotoFrame>(nullptr));
    EXPECT_EQ(none->maskedView()->mask()->width, UserPhotoFrame::MIN_MASK_SIZE);
    none->destroy();
}

TEST_F(AvatarTest, HoldersFollowTheirProducerWithoutAnyUseAfterTheyAreGone) {
    Friend mate;
    // A failed load destroys the waiting holders; the views stay usable.
    auto framedHolder = userpic(mate);
    // Asks the friend directly, since the helper would load a new picture. Both holders then wait
    // for the same single load, as the size check below shows.
    auto roundHolder = mate.userpic();
    auto* framed = stage().addChild(std::make_unique<UserViewWithBoldFrame>());
    framed->addUserPhoto(framedHolder);
    auto* round =
        stage().addChild(std::make_unique<UserPhotoFrame>(std::dynamic_pointer_cast<UserPhoto>(roundHolder)));
    ASSERT_EQ(shell->loads.size(), 1u);
    shell->loads[0].onError();
    EXPECT_TRUE(framedHolder->isDestroyed());
    EXPECT_TRUE(roundHolder->isDestroyed());
    EXPECT_EQ(inTree(framed, "UserPhoto"), 0) << "the white square under the frame";
    EXPECT_EQ(round->maskedView()->content().numChildren(), 0) << "the frame alone";
    frame();
    // The helper gives the friend a new address and so starts a fresh load after the failed one.
    // The view accepts the new holder in place of the destroyed one.
    framed->addUserPhoto(userpic(mate));
    EXPECT_EQ(inTree(framed, "UserPhoto"), 1);

    // Views destroyed, or holders dropped, before the picture comes: the picture touches nothing.
    auto lost = userpic(mate);
    auto* gone = stage().addChild(std::make_unique<UserViewWithBoldFrame>());
    gone->addUserPhoto(lost);
    auto* roundGone = stage().addChild(std::make_unique<UserPhotoFrame>(userpic(mate)));
    // The temporary shared pointer is the sole owner, so the holder dies at the end of this line
    // while its load is still pending.
    std::weak_ptr<UserPhotoView> dropped = userpic(mate);
    EXPECT_TRUE(dropped.expired()) << "nobody held it";
    gone->dispose();  // not through destroyUserView: the holder goes with its view all the same
    roundGone->destroy();
    EXPECT_TRUE(lost->isDestroyed());
    // This runs through all the loads so far, including the one that failed above, so late and
    // repeated completions are both covered.
    for (auto& load : shell->loads) load.onComplete(redPicture(10, 10));
    frame();
    EXPECT_EQ(inTree(framed, "UserPhoto"), 1);
    EXPECT_TRUE(framed->userPhoto()->picture());

    // The record going first leaves its holders as they were.
    auto orphan = std::make_unique<Friend>();
    auto waiting = userpic(*orphan);
    orphan.reset();
    // The last load belongs to the friend that has just been deleted. Completing it must not reach
    // the deleted record, and the holder goes on showing its spinner.
    shell->loads.back().onComplete(redPicture(10, 10));
    EXPECT_TRUE(waiting->spinner());
}

TEST_F(AvatarTest, TheShellRegistersAPictureAsATextureUnderItsAddress) {
    // A plain shell rather than the scripted one, because its own texture and holder methods are
    // tested here.
    UiUserShell s;
    EXPECT_FALSE(s.getTexture("https://host/x.png"));
    const auto t = s.addTexture("https://host/x.png", redPicture(6, 4));
    EXPECT_TRUE(t.sameBase(Atlases::getTexture("https://host/x.png")));
    EXPECT_EQ(t.nativeWidth(), 6);
    // A null bitmap gives an empty texture.
    EXPECT_FALSE(s.addTexture("https://host/y.png", nullptr));
    EXPECT_TRUE(std::dynamic_pointer_cast<UserPhoto>(s.newPhotoView()));
}
