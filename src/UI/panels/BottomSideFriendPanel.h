#pragma once
#include <memory>
#include <vector>

#include "UI/elements/ListScrollPanel.h"
#include "platform/text/TextLayout.h"

class Friend;

// The friends' ranking on a level as a scrolling list under a window in portrait: rows 10 design px
// apart, centred, 10 design px clear of the right edge, with the scroll bar.
class BottomSideFriendPanel : public ListScrollPanel {
  public:
    using FriendList = std::vector<std::shared_ptr<Friend>>;
    static constexpr int ROW_GAP = 10;
    static constexpr int RIGHT_MARGIN = 10;
    // The photos' frames stand out of their rows by this much: room for them above the first row
    // and below the last, which the list would cut.
    static constexpr int FRAME_ROOM = 3;

    template <class T>
    static std::unique_ptr<T> make(int width, int height) {
        auto panel = create<T>();
        panel->setListSize(width, height);
        return panel;
    }

    // One item per friend, in the order given; the place is the position from 1.
    void prepareFriends(const FriendList& friends, int levelId);
    // Makes the view as tall as the whole number of rows nearest to its height, so that scrolled to
    // either end no row shows cut. Needs the rows made (after prepareFriends).
    void fitWholeRows();

    const char* typeName() const override { return "BottomSideFriendPanel"; }

  protected:
    virtual platform::HAlign rowAlign() const { return platform::HAlign::Center; }
    std::unique_ptr<platform::Layout> listLayout() const override;
    platform::List::RendererFactory itemClass() const override;

    // Shared with the rows, which read their friend from it.
    std::shared_ptr<FriendList> _ranking = std::make_shared<FriendList>();

  private:
    void setListSize(int width, int height);
};
