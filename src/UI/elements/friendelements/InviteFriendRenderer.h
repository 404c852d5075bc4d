#pragma once
#include <memory>
#include <string>

#include "UI/elements/IFriendItem.h"
#include "platform/core/EventDispatcher.h"
#include "platform/ui/ItemRenderer.h"

class BaseButton;
class BaseCheckBox;
class Friend;
class ProportionTextField;
class UserViewWithBoldFrame;
namespace platform {
class Image;
}

// A tile of a friend list that picks friends: the friend's framed photo, full name and a "send" box
// that shows and sets the friend's selection (the `checked` flag of his record, which outlives the
// list). The entry "-100" stands for nobody: its tile shows only a button that opens the invitation
// picker.
//
// Tiles are reused as the list scrolls, so a tile draws everything from its current entry each time
// it is given one: nothing of the friend it showed before stays.
//
// Item: {`userId`: the friend's social id}.
class InviteFriendRenderer : public platform::ItemRenderer, public IFriendItem {
  public:
    static constexpr const char* PLACEHOLDER_ID = "-100";
    static constexpr const char* BACKGROUND = "friend_item_bg";
    static constexpr const char* FRIEND_ITEM_CHECK = "friend_item_check";
    // In tile units; the tile's own size is its background's.
    static constexpr int WIDTH = 144, HEIGHT = 160;  // without a background picture
    static constexpr int NAME_TOP = 92, NAME_HEIGHT = 24, NAME_MARGIN = 6, BOX_TOP = 114;
    static constexpr int BOX_LABEL_WIDTH = 84, BOX_LABEL_HEIGHT = 28;
    static constexpr float PHOTO_SCALE = 1.25f;
    static constexpr float INVITE_SCALE = 0.9f;
    static constexpr int NAME_SIZE = 15;
    static constexpr uint32_t NAME_COLOR = 0x6E3D15;

    // What a tile announces on the dispatcher (on VK only) when its box is clicked.
    struct CheckEvent {
        InviteFriendRenderer* item;
    };
    static platform::EventDispatcher<CheckEvent>& dispatcher();
    static void reset();  // drops every listener; for tests

    InviteFriendRenderer() : InviteFriendRenderer(true) {}

    // IFriendItem.
    void init() override {}
    void freeMem() override;
    // Sets the friend's selection and the box; a tile that takes no touches stays unmarked.
    void check(bool checked) override;
    void destroyItem() override;
    std::string userName() const override;
    std::shared_ptr<Friend> user() const override { return _friend; }
    bool isChecked() const override;

    // The tile's button (the box, or the placeholder's invite button) shows disabled and takes no
    // touches, until the tile is given another entry.
    void disableButton();
    // Draws the current entry again, after its friend's selection changed elsewhere.
    void refresh() { commitData(); }

    bool isPlaceholder() const;
    BaseCheckBox* checkBox() const { return _box; }
    BaseButton* inviteButton() const { return _invite; }
    ProportionTextField* nameField() const { return _name; }
    UserViewWithBoldFrame* photo() const { return _photo; }
    platform::Image* background() const { return _bg; }

    const char* typeName() const override { return "InviteFriendRenderer"; }

  protected:
    // Tiles that act on their friend with a button of their own have no box.
    explicit InviteFriendRenderer(bool withCheckBox);
    void commitData() override;
    void onDispose() override;
    // The tile's size, from its background.
    float tileWidth() const;
    float tileHeight() const;
    // The look and the touches together.
    static void setButtonEnabled(BaseButton* button, bool enabled);

  private:
    void onBoxClick();
    void showPlaceholder(bool placeholder);
    void enableButtons();

    std::shared_ptr<Friend> _friend;
    std::string _shownId;
    platform::Image* _bg = nullptr;
    UserViewWithBoldFrame* _photo = nullptr;
    ProportionTextField* _name = nullptr;
    BaseCheckBox* _box = nullptr;
    BaseButton* _invite = nullptr;
};
