#pragma once
#include <memory>

#include "UI/elements/BaseButton.h"

class Friend;
class ProportionTextField;
class UserViewWithBoldFrame;

// One of the friend slots of the new-chapter window. Empty, it shows the default avatar and
// "ask_friend", and a click asks the app friends for help with the episode through the friend
// picker. Once a friend who helped is put in, it shows his photo and full name for good, and a click
// only sounds.
class NewChapterFriendItem : public BaseButton {
  public:
    static inline const Skin SKIN{"photo_border"};
    static constexpr int TEXT_WIDTH = 110;
    static constexpr int TEXT_HEIGHT = 28;
    static constexpr float TEXT_GAP = 4;

    NewChapterFriendItem();

    void setUser(std::shared_ptr<Friend> friend_);

    const std::shared_ptr<Friend>& user() const { return _user; }
    UserViewWithBoldFrame* photo() const { return _photo; }
    ProportionTextField* text() const { return _text; }

    const char* typeName() const override { return "NewChapterFriendItem"; }

  protected:
    void onCallback() override;
    void onDispose() override;

  private:
    std::shared_ptr<Friend> _user;
    UserViewWithBoldFrame* _photo = nullptr;
    ProportionTextField* _text = nullptr;
};
