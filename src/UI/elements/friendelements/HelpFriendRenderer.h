#pragma once
#include <memory>
#include <set>
#include <string>

#include "UI/elements/friendelements/InviteFriendRenderer.h"

// The common tile of the help window's tabs: the friend's photo and name, a line about him and, in
// place of the selection box, one button that acts on him at once. A tile is locked (takes no touch)
// while what its button started waits for an answer.
//
// Tiles are reused as the list scrolls, and an answer may come when the tile shows somebody else: so
// the lock is not the tile's but its entry's. The tab keeps the keys of the entries it waits for in a
// set that its tiles read each time they draw an entry, as they read the friend's requests.
class HelpFriendRenderer : public InviteFriendRenderer {
  public:
    using Locks = std::shared_ptr<const std::set<std::string>>;
    static constexpr int INFO_TOP = 90, INFO_HEIGHT = 18, INFO_SIZE = 13;
    static constexpr int HELP_NAME_TOP = 70, HELP_NAME_HEIGHT = 20, BUTTON_TOP = 108;
    static constexpr float HELP_PHOTO_SCALE = 1.0f;
    static constexpr uint32_t INFO_COLOR = 0x8A5A2B;

    // The key under which the tab locks the entry shown; empty when no friend is shown.
    virtual std::string lockKey() const = 0;
    bool locked() const;

    BaseButton* actionButton() const { return _button; }
    ProportionTextField* infoField() const { return _info; }

    const char* typeName() const override { return "HelpFriendRenderer"; }

  protected:
    // The button's text key, its display name and its scale; the tab's locks.
    HelpFriendRenderer(const std::string& labelKey, const std::string& buttonName, float buttonScale,
                       Locks locks);

    // The line under the name for the entry shown.
    virtual std::string infoText() const = 0;
    // Whether the button may act on the entry shown (the tile's friend is known when asked).
    virtual bool actionAllowed() const { return true; }
    // The button's click.
    virtual void onAction() = 0;

    void commitData() override;
    void onDispose() override;

  private:
    Locks _locks;
    ProportionTextField* _info = nullptr;
    BaseButton* _button = nullptr;
};
