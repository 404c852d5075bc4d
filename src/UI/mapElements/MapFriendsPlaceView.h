#pragma once
#include <memory>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"

class Friend;
class MapLevel;
class UserViewWithBoldFrame;
namespace platform {
class Image;
}

// The friends who stand on a level: the first one's photo hangs under the level's button, as wide as
// the button, with a small arrow pointing up at the button and his full name as the hint.
class MapFriendsPlaceView : public platform::DisplayObjectContainer {
  public:
    // One place: at most one photo per level.
    static constexpr size_t FRIENDS_COORDS = 1;
    static constexpr float PHOTO_SCALE = 0.6f;
    static constexpr int ARROW_WIDTH = 10;
    static constexpr int ARROW_HEIGHT = 10;

    // Builds the photo of the first friend and hangs the view under the button; the view must be on
    // the button's parent. No friends, no photo.
    void init(const MapLevel& mapLevel, const std::vector<std::shared_ptr<Friend>>& friends);
    // Destroys the photo and the view.
    void destroyFriends();

    UserViewWithBoldFrame* photo() const { return _photo; }
    platform::Image* arrow() const { return _arrow; }

    const char* typeName() const override { return "MapFriendsPlaceView"; }

  protected:
    void onDispose() override;

  private:
    platform::DisplayObjectContainer* _group = nullptr;
    UserViewWithBoldFrame* _photo = nullptr;
    platform::Image* _arrow = nullptr;
};
