/*
 * Shows a window onto a collection with a small set of reused rows. Setters, collection changes
 * and scrolling store their state and call refresh, which settles the bar, the scroll range and
 * the visible items, in that order. Rows move between _content, where they are shown, and _spare,
 * where they wait without an item. Scrolling shifts _content inside the clipped _view; the bar and
 * the background are children of the list itself, outside that clip.
 */
#include "platform/ui/List.h"

#include <algorithm>

#include "platform/input/TouchEvent.h"
#include "platform/ui/VerticalLayout.h"

namespace platform {

List::List(float width, float height)
    : _width(width), _height(height), _layout(std::make_unique<VerticalLayout>()) {
    _view = addChild(std::make_unique<DisplayObjectContainer>());
    _content = _view->addChild(std::make_unique<DisplayObjectContainer>());
    _touchSub = TouchEvent::listen(*this, [this](const TouchEvent& e) { onTouch(e); });
    refresh();
}

List::~List() = default;

void List::onDispose() {
    // The callbacks behind these subscriptions capture this, so they are dropped before the base
    // class is disposed.
    _collectionSub.reset();
    _barSub.reset();
    _touchSub.reset();
    _spare.clear();
    DisplayObjectContainer::onDispose();
}

void List::setSize(float width, float height) {
    _width = width, _height = height;
    refresh();
}

void List::setDataProvider(std::shared_ptr<ListCollection> collection) {
    _collection = std::move(collection);
    _collectionSub = _collection ? _collection->onChange([this] { refresh(); }) : Subscription();
    refresh();
}

void List::setLayout(std::unique_ptr<Layout> layout) {
    _layout = layout ? std::move(layout) : std::make_unique<VerticalLayout>();
    refresh();
}

void List::setItemRendererFactory(RendererFactory factory) {
    // Rows of the old kind go; the next row made sets the size again.
    releaseRenderers(0, 0);
    // The empty range above moved every old row into _spare; clearing it keeps takeRenderer from
    // handing one out beside rows of the new factory.
    _spare.clear();
    _factory = std::move(factory);
    _measured = false;
    refresh();
}

void List::setVerticalScrollBarFactory(ScrollBarFactory factory) {
    _barSub.reset();
    if (_bar) _bar->dispose();
    _bar = nullptr;
    _barFactory = std::move(factory);
    if (auto bar = _barFactory ? _barFactory() : nullptr) {
        _bar = addChild(std::move(bar));
        _barSub =
            _bar->on(ScrollBar::CHANGE, [this](const Event&) { setVerticalScrollPosition(_bar->value()); });
    }
    refresh();
}

void List::setVerticalScrollPolicy(ScrollPolicy policy) {
    _policy = policy;
    refresh();
}

void List::setBackgroundSkin(std::unique_ptr<DisplayObject> skin) {
    if (_background) _background->dispose();
    _background = skin ? addChildAt(std::move(skin), 0) : nullptr;
    refresh();
}

void List::setAutoHideBackground(bool hide) {
    _autoHideBackground = hide;
    refresh();
}

void List::setVerticalScrollPosition(float position) {
    // The limit comes from the last refresh, so a position set before any rows are laid out
    // becomes 0.
    position = std::clamp(position, 0.f, _maxScroll);
    // Also ends the loop with the bar: refreshOnce writes _scroll to it, and a CHANGE carrying
    // that same value stops here.
    if (position == _scroll) return;
    _scroll = position;
    refresh();
    // Sent after the refresh, so listeners find the new rows in place. When refreshOnce itself
    // pulls the position back into range, no SCROLL is sent.
    dispatch(SCROLL);
}

void List::scrollToDisplayIndex(int index) {
    // Until a first row is measured there is no item size to place rows by.
    if (!_measured) return;
    setVerticalScrollPosition(_layout->itemRect(index, _itemSize, rowsWidth()).y);
}

float List::rowsWidth() const {
    return barShown() ? std::max(0.f, _width - _bar->barWidth()) : _width;
}

bool List::barShown() const {
    return _bar && _bar->visible();
}

std::unique_ptr<ItemRenderer> List::takeRenderer() {
    std::unique_ptr<ItemRenderer> row;
    if (!_spare.empty()) {
        row = std::move(_spare.back());
        _spare.pop_back();
    } else if (_factory) {
        row = _factory();
    }
    if (row) row->_owner = this;
    return row;
}

// Keeps the rows whose index is in [first, last) and moves the others to _spare; an empty range
// releases them all.
void List::releaseRenderers(int first, int last) {
    // Runs backwards because removing a child shifts the ones after it.
    for (int i = _content->numChildren() - 1; i >= 0; --i) {
        auto* row = dynamic_cast<ItemRenderer*>(_content->childAt(i));
        if (!row || (row->index() >= first && row->index() < last)) continue;
        std::unique_ptr<DisplayObject> owned = _content->removeChildAt(i);
        if (!owned || owned->disposed()) continue;
        // Resets the index to -1, so the next setData always commits, even for the item the row
        // held before.
        row->clearData();
        _spare.emplace_back(static_cast<ItemRenderer*>(owned.release()));
    }
}

// Needs a non-empty collection. The row stays in _content as the row of item 0, and refreshOnce
// keeps or releases it like any other. If no row can be made, _measured stays false and the next
// refresh tries again.
void List::measureTypicalItem() {
    auto row = takeRenderer();
    if (!row) return;
    ItemRenderer* r = _content->addChild(std::move(row));
    r->setData(_collection->itemAt(0), 0);
    // Read after setData, since commitData may decide the size.
    _itemSize = {r->width(), r->height()};
    _measured = true;
}

void List::refresh() {
    if (_refreshing) {
        _again = true;  // a row changed the collection while it was handed its item
        return;
    }
    _refreshing = true;
    // A row that changes the collection from commitData asks for another round. The limit of four
    // stops a row that does so every time from looping forever.
    for (int round = 0; round < 4 && !disposed(); ++round) {
        _again = false;
        refreshOnce();
        if (!_again) break;
    }
    _refreshing = false;
}

void List::refreshOnce() {
    const int count = _collection ? _collection->length() : 0;
    if (!_measured && count > 0) measureTypicalItem();
    const bool laidOut = _measured && count > 0;
    const auto contentFor = [&](float w) {
        return laidOut ? _layout->contentHeight(count, _itemSize, w) : 0;
    };

    bool showBar = false;
    if (_bar) {
        // Auto compares the height at full width, without the bar, so the answer does not depend
        // on whether the bar is showing. With a view height of 300, content of 300 needs no bar
        // and 301 does.
        showBar =
            _policy == ScrollPolicy::On || (_policy == ScrollPolicy::Auto && contentFor(_width) > _height);
        _bar->setVisible(showBar);
    }
    // Must follow setVisible above, because rowsWidth asks the bar whether it is visible.
    const float rows = rowsWidth();
    const float contentHeight = contentFor(rows);
    _maxScroll = std::max(0.f, contentHeight - _height);
    // Pulls the position back when the content shrinks: content of 1000 in a view of 300 allows
    // 700 at most, so 900 becomes 700.
    _scroll = std::clamp(_scroll, 0.f, _maxScroll);

    if (_bar) {
        _bar->setLength(_height);
        _bar->setRange(0, _maxScroll);
        _bar->setPage(_height);
        _bar->setValue(_scroll);
        _bar->setPosition(_width - _bar->barWidth(), 0);
    }
    if (_background) {
        _background->setWidth(_width);
        _background->setHeight(_height);
        _background->setVisible(!(_autoHideBackground && contentHeight >= _height));
    }
    _view->setClipRect(Rect{0, 0, rows, _height});
    _content->setY(-_scroll);

    const auto [first, last] =
        laidOut ? _layout->visibleRange(_scroll, _height, count, _itemSize, rows) : std::pair<int, int>{0, 0};
    // Comes before the loop so that rows leaving the view can serve the items entering it: when
    // the range goes from [0, 5) to [1, 6), the row of item 0 is free to take item 5.
    releaseRenderers(first, last);
    for (int i = first; i < last; ++i) {
        ItemRenderer* row = rendererAt(i);
        if (!row) {
            auto made = takeRenderer();
            // No factory is set, or it returned null, so the remaining items would fail too.
            if (!made) break;
            row = _content->addChild(std::move(made));
        }
        // Done for kept rows as well, since another item may now stand at the same index; setData
        // ignores an unchanged one.
        row->setData(_collection->itemAt(i), i);
        const Rect place = _layout->itemRect(i, _itemSize, rows);
        row->setPosition(place.x, place.y);
        // Reused rows are appended last; this restores item order, which renderers() returns as it
        // finds it.
        _content->setChildIndex(row, i - first);
    }
}

std::vector<ItemRenderer*> List::renderers() const {
    std::vector<ItemRenderer*> rows;
    for (int i = 0; i < _content->numChildren(); ++i)
        if (auto* row = dynamic_cast<ItemRenderer*>(_content->childAt(i))) rows.push_back(row);
    return rows;
}

// Searches only the rows that exist, so an item out of view gives nullptr.
ItemRenderer* List::rendererAt(int index) const {
    for (int i = 0; i < _content->numChildren(); ++i) {
        auto* row = dynamic_cast<ItemRenderer*>(_content->childAt(i));
        if (row && row->index() == index) return row;
    }
    return nullptr;
}

// The list's own size, not its children's, so clipped rows do not enlarge it.
Rect List::bounds(const DisplayObject* space) const {
    return transformationMatrixTo(space).transformRect({0, 0, _width, _height});
}

DisplayObject* List::hitTest(Point local) {
    if (!visible() || !touchable() || !Rect{0, 0, _width, _height}.contains(local)) return nullptr;
    DisplayObject* hit = DisplayObjectContainer::hitTest(local);
    // Gaps between rows count as the list itself, so a drag can begin there.
    return hit ? hit : this;
}

void List::onTouch(const TouchEvent& e) {
    const Touch* t = e.getTouch(this);
    if (!t) return;
    const float y = t->location(this).y;
    switch (t->phase) {
        case TouchPhase::Began:
            // A touch on the bar is left to the bar; otherwise both would set the scroll position.
            _dragging = _policy != ScrollPolicy::Off && !(_bar && t->isTouching(_bar));
            _dragMoved = false;
            _dragStartScroll = _scroll;
            _dragStartY = y;
            break;
        case TouchPhase::Moved:
            if (!_dragging) break;
            // Measured from where the drag began, not from the last move: starting at scroll 100,
            // a finger going from y 200 to 160 gives 140. Movement past either end therefore adds
            // no drift, and returning the finger restores the position.
            setVerticalScrollPosition(_dragStartScroll - (y - _dragStartY));
            // Stays true once the list has moved, even if the drag returns to its starting
            // position.
            _dragMoved = _dragMoved || _scroll != _dragStartScroll;
            break;
        case TouchPhase::Ended:
            _dragging = _dragMoved = false;
            break;
        default:
            break;
    }
}

}  // namespace platform
