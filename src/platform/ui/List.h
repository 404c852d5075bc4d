#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/EventDispatcher.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/ui/ItemRenderer.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListCollection.h"
#include "platform/ui/ScrollBar.h"

namespace platform {

class TouchEvent;

// A scrolling list of the items of a collection. Only the rows of the items in view exist: rows that
// scroll out are kept aside and handed the items that scroll in, so a list of any length makes about
// a screenful of rows. Rows stand in the order of their items. Every row has the size of the first
// one made (the layout places them without measuring each).
//
// The rows scroll vertically under a drag of the list or of its scroll bar, which stands at the
// right edge and takes its width from the rows' view. The list follows every change of its
// collection at once.
class List : public DisplayObjectContainer {
  public:
    enum class ScrollPolicy { Auto, On, Off };
    using RendererFactory = std::function<std::unique_ptr<ItemRenderer>()>;
    using ScrollBarFactory = std::function<std::unique_ptr<ScrollBar>()>;
    static constexpr const char* SCROLL = "scroll";

    List(float width, float height);
    ~List() override;

    float viewWidth() const { return _width; }
    float viewHeight() const { return _height; }
    void setSize(float width, float height);

    const std::shared_ptr<ListCollection>& dataProvider() const { return _collection; }
    void setDataProvider(std::shared_ptr<ListCollection> collection);
    // Without a layout the rows stand one under another.
    void setLayout(std::unique_ptr<Layout> layout);
    Layout& layout() const { return *_layout; }
    void setItemRendererFactory(RendererFactory factory);
    void setVerticalScrollBarFactory(ScrollBarFactory factory);
    // On: the bar always shows; Auto: while there is something to scroll; Off: neither bar nor drag.
    void setVerticalScrollPolicy(ScrollPolicy policy);
    // Drawn under the rows, at the list's size; autoHide hides it while the rows cover the view.
    void setBackgroundSkin(std::unique_ptr<DisplayObject> skin);
    void setAutoHideBackground(bool hide);
    DisplayObject* backgroundSkin() const { return _background; }

    float verticalScrollPosition() const { return _scroll; }
    // Held within [0, maxVerticalScrollPosition]; sends SCROLL when it moved.
    void setVerticalScrollPosition(float position);
    float maxVerticalScrollPosition() const { return _maxScroll; }
    // Brings an item's row into view, at the top when it can.
    void scrollToDisplayIndex(int index);
    // A drag of the rows is under way and has moved them: rows ignore the tap that ends it.
    bool isScrolling() const { return _dragging && _dragMoved; }

    // The rows in view, in item order.
    std::vector<ItemRenderer*> renderers() const;
    ItemRenderer* rendererAt(int index) const;
    ScrollBar* verticalScrollBar() const { return _bar; }
    Point typicalItemSize() const { return _itemSize; }

    Rect bounds(const DisplayObject* space) const override;
    DisplayObject* hitTest(Point local) override;
    const char* typeName() const override { return "List"; }

  protected:
    void onDispose() override;

  private:
    void refresh();
    void refreshOnce();
    void measureTypicalItem();
    std::unique_ptr<ItemRenderer> takeRenderer();
    void releaseRenderers(int first, int last);
    void onTouch(const TouchEvent& e);
    float rowsWidth() const;
    bool barShown() const;

    float _width, _height;
    std::shared_ptr<ListCollection> _collection;
    Subscription _collectionSub;
    std::unique_ptr<Layout> _layout;
    RendererFactory _factory;
    ScrollBarFactory _barFactory;
    ScrollPolicy _policy = ScrollPolicy::Auto;
    bool _autoHideBackground = false;

    DisplayObject* _background = nullptr;
    DisplayObjectContainer* _view;
    DisplayObjectContainer* _content;
    ScrollBar* _bar = nullptr;
    Subscription _barSub, _touchSub;
    std::vector<std::unique_ptr<ItemRenderer>> _spare;

    Point _itemSize{0, 0};
    bool _measured = false;
    float _scroll = 0, _maxScroll = 0;
    bool _dragging = false, _dragMoved = false;
    float _dragStartScroll = 0, _dragStartY = 0;
    bool _refreshing = false, _again = false;
};

}  // namespace platform
