/*
 * Checks how Friend::userpic picks between a default view, a registered texture and a load, and
 * how views sharing a load learn its outcome. The fake shell only records each load, so a test
 * decides when it ends by calling onComplete or onError itself. The log of calls kept by each view
 * then shows what reached it and in which order.
 */
#include <gtest/gtest.h>

#include "netuser/Friend.h"
#include "netuser/PlayerDataFixture.h"

using nlohmann::json;
using Calls = std::vector<std::string>;

class UserpicLoading : public PlayerDataFixture {
  protected:
    // The record is handed over in a unique_ptr, so a test can end its life while a load is still
    // open.
    static std::unique_ptr<Friend> friendWithPhoto(const std::string& url) {
        auto f = std::make_unique<Friend>();
        f->loadFromObject({{"photo_100", url}});
        return f;
    }
    static FakePhotoView& view(const std::shared_ptr<UserPhotoView>& v) { return FakeUserShell::view(v); }
};

TEST_F(UserpicLoading, OnlyWebAddressesAreLoaded) {
    // A web scheme is not enough: the camera_ and stub_ pictures get the default view too. The
    // httpx entry shows that a mere "http" prefix does not pass.
    for (const std::string url :
         {"", "http://vk.example/images/camera_100.png", "https://ok.example/stub_50.gif", "/etc/passwd",
          "file:///home/p.png", "../shared/p.png", "ftp://host/p.png", "httpx://host/p.png"}) {
        auto mate = friendWithPhoto(url);
        auto photo = mate->userpic();
        ASSERT_TRUE(photo);
        EXPECT_EQ(view(photo).calls, Calls{"default"}) << url;
    }
    EXPECT_TRUE(shell->loads.empty());

    for (const std::string url : {"http://host/p.png", "HTTPS://host/p.png"}) {
        friendWithPhoto(url)->userpic();
        ASSERT_FALSE(shell->loads.empty());
        // In the second round the list already holds the first load, so only this comparison
        // proves that a new one began. It also shows that the upper-case scheme is accepted and
        // passed on unchanged.
        EXPECT_EQ(shell->loads.back().url, url);
    }
}

TEST_F(UserpicLoading, ARegisteredTextureShowsAtOnce) {
    const auto texture = FakeUserShell::textureOf(5);
    shell->textures["https://host/a.jpg"] = texture;
    auto photo = friendWithPhoto("https://host/a.jpg")->userpic();
    EXPECT_EQ(view(photo).calls, Calls{"photo"});
    EXPECT_TRUE(view(photo).shown.sameBase(texture));
    EXPECT_TRUE(shell->loads.empty());
}

TEST_F(UserpicLoading, ViewsWaitingForOnePhotoAllGetIt) {
    auto mate = friendWithPhoto("https://host/a.jpg");
    auto first = mate->userpic();
    auto second = mate->userpic();
    ASSERT_EQ(shell->loads.size(), 1u);  // the second view joins the load under way
    EXPECT_EQ(view(first).calls, Calls{"loading"});

    shell->loads[0].onComplete(FakeUserShell::picture(7));
    for (const auto& v : {first, second}) {
        EXPECT_EQ(view(v).calls, (Calls{"loading", "loaded", "photo"}));
        EXPECT_EQ(view(v).shown.width(), 7) << "the texture made of the picture";
        EXPECT_TRUE(view(v).shown.sameBase(shell->textures["https://host/a.jpg"]));
    }
    // Two views were served, but the picture became a texture once.
    EXPECT_EQ(shell->texturesMade, 1);

    // a later view takes the registered texture, also for another record of the same person
    auto third = friendWithPhoto("https://host/a.jpg")->userpic();
    EXPECT_EQ(view(third).calls, Calls{"photo"});
    EXPECT_EQ(shell->loads.size(), 1u);
}

TEST_F(UserpicLoading, ViewsGoneWhileWaitingAreNeverTouched) {
    auto mate = friendWithPhoto("https://host/a.jpg");
    auto dropped = mate->userpic();
    auto destroyed = mate->userpic();
    auto kept = mate->userpic();
    std::weak_ptr<UserPhotoView> droppedWatch = dropped;
    dropped.reset();
    // Expiry right after the reset proves that neither the record nor the pending load owns the
    // view.
    EXPECT_TRUE(droppedWatch.expired());
    // This view stays alive in the test, so a check for expired pointers would not skip it; its
    // destroyed state has to.
    destroyed->destroyUserPhoto();

    shell->loads[0].onComplete(FakeUserShell::picture(7));
    EXPECT_EQ(view(destroyed).calls, (Calls{"loading", "destroyed"}));
    EXPECT_EQ(view(kept).calls, (Calls{"loading", "loaded", "photo"}));
}

TEST_F(UserpicLoading, AFailedLoadDestroysTheWaitingViewsAndANewViewLoadsAgain) {
    auto mate = friendWithPhoto("https://host/a.jpg");
    auto a = mate->userpic();
    auto b = mate->userpic();
    shell->loads[0].onError();
    EXPECT_EQ(view(a).calls, (Calls{"loading", "destroyed"}));
    EXPECT_EQ(view(b).calls, (Calls{"loading", "destroyed"}));

    // A failure is not remembered against the address: the same record starts a second load
    // instead of joining the ended one.
    auto c = mate->userpic();
    ASSERT_EQ(shell->loads.size(), 2u);
    shell->loads[1].onComplete(FakeUserShell::picture(7));
    EXPECT_EQ(view(c).calls, (Calls{"loading", "loaded", "photo"}));
    // Still two calls, "loading" and "destroyed", so the failed load's views were no longer
    // waiting when the second one completed.
    EXPECT_EQ(view(a).calls.size(), 2u);
}

TEST_F(UserpicLoading, AResultThatIsNoPictureChangesNothing) {
    auto mate = friendWithPhoto("https://host/a.jpg");
    auto a = mate->userpic();
    // A null picture counts as neither success nor failure: the view stays at "loading" and keeps
    // waiting, but the load is no longer under way.
    shell->loads[0].onComplete(nullptr);
    EXPECT_EQ(view(a).calls, Calls{"loading"});
    EXPECT_TRUE(shell->textures.empty());

    // the next view starts a new load, whose picture reaches the view still waiting too
    auto b = mate->userpic();
    ASSERT_EQ(shell->loads.size(), 2u);
    shell->loads[1].onComplete(FakeUserShell::picture(7));
    EXPECT_EQ(view(a).calls, (Calls{"loading", "loaded", "photo"}));
    EXPECT_EQ(view(b).calls, (Calls{"loading", "loaded", "photo"}));
}

TEST_F(UserpicLoading, APictureArrivingAfterItsRecordIsGoneIsDropped) {
    auto mate = friendWithPhoto("https://host/a.jpg");
    auto a = mate->userpic();
    // The test still holds the view and the recorded callbacks, so only the record is gone. Both
    // callbacks must cope with that, leaving the view at "loading" and making no texture.
    mate.reset();
    shell->loads[0].onComplete(FakeUserShell::picture(7));
    shell->loads[0].onError();
    EXPECT_EQ(view(a).calls, Calls{"loading"});
    EXPECT_EQ(shell->texturesMade, 0);
}

TEST_F(UserpicLoading, WithoutAShellThereIsNoView) {
    User::setShell(nullptr);
    // The result is a null pointer rather than a default view, so callers must check it before
    // use.
    EXPECT_EQ(friendWithPhoto("https://host/a.jpg")->userpic(), nullptr);
}
