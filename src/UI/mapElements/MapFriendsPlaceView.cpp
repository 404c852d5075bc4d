/*
 * Hangs the first friend's photo and an arrow under a level button. Both go into one group, so
 * they can be measured, scaled and placed as a unit. init builds everything in that order, while
 * destroyFriends and onDispose drop the raw pointers to children that the display tree owns.
 */
#include "UI/mapElements/MapFriendsPlaceView.h"

#include <algorithm>

#include "UI/elements/UserPhoto.h"
#include "UI/elements/UserViewWithBoldFrame.h"
#include "UI/mapElements/MapArrow.h"
#include "UI/mapElements/MapLevel.h"
#include "netuser/Friend.h"
#include "platform/display/Image.h"

void MapFriendsPlaceView::init(const MapLevel& mapLevel,
                               const std::vector<std::shared_ptr<Friend>>& friends) {
    const size_t count = std::min(friends.size(), FRIENDS_COORDS);
    if (count == 0 || !friends.front()) return;
    const std::shared_ptr<Friend>& first = friends.front();
    setName("map_friends_" + std::to_string(mapLevel.levelId()));

    _group = addChild(std::make_unique<platform::DisplayObjectContainer>());
    auto photo = std::make_unique<UserViewWithBoldFrame>();
    // The photo comes through the friend's record, which loads only web addresses.
    photo->addUserPhoto(UserPhoto::of(first.get()));
    photo->hint = first->fullName();
    photo->setScale(PHOTO_SCALE);
    _photo = _group->addChild(std::move(photo));

    // Behind the photo, its tip just above the photo's top edge.
    const int groupHeight = int(_group->height());
    auto arrow = MapArrow::make(ARROW_WIDTH, ARROW_HEIGHT, MapArrow::Points::Up);
    // With a group 60 high, y is -30 - 10 + 2 = -38, so the arrow's base at -28 tucks 2 pixels
    // under a photo centred on the origin.
    arrow->setPosition(-ARROW_WIDTH / 2.f, float(-(groupHeight >> 1) - ARROW_HEIGHT + 2));
    _arrow = _group->addChildAt(std::move(arrow), 0);

    // Measured once the arrow is in, so the pivot is the middle of photo and arrow together.
    const platform::Rect b = _group->bounds(_group);
    _group->setPivot(b.x + b.width / 2, b.y + b.height / 2);
    if (b.width > 0) _group->setScale(float(mapLevel.bgWidth()) / b.width);
    // Read again after scaling: half this height moves the centred group down until its top meets
    // the button's bottom edge.
    const int hung = int(_group->height());
    _group->setPosition(float(int(mapLevel.x() + float(mapLevel.bgWidth() >> 1))),
                        float(int(mapLevel.y() + float(mapLevel.bgHeight()) + float(hung >> 1))));
}

void MapFriendsPlaceView::destroyFriends() {
    if (_photo) _photo->destroyUserView();
    _photo = nullptr;
    dispose();
}

void MapFriendsPlaceView::onDispose() {
    _photo = nullptr;
    _arrow = nullptr;
    _group = nullptr;
    platform::DisplayObjectContainer::onDispose();
}
