#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "AppLog.h"
#include "platform/display/Disposal.h"
#include "platform/display/Painter.h"

namespace platform {

namespace {

void collectListeners(DisplayObject* o, const std::string& type,
                      std::vector<std::pair<DisplayObject*, std::weak_ptr<void>>>& out) {
    if (o->hasListeners(type)) out.emplace_back(o, o->lifeWatch());
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(o))
        for (int i = 0; i < c->numChildren(); ++i) collectListeners(c->childAt(i), type, out);
}

// Sends a non-bubbling event to every object of a subtree, parents before children. Who hears it is
// fixed before the first listener runs.
void broadcast(DisplayObject* root, const char* type) {
    std::vector<std::pair<DisplayObject*, std::weak_ptr<void>>> targets;
    collectListeners(root, type, targets);
    if (targets.empty()) return;
    const Event e(type);
    for (auto& [o, alive] : targets)
        if (!alive.expired()) o->dispatch(e);
}

}  // namespace

DisplayObjectContainer::~DisplayObjectContainer() {
    for (auto& c : _children) c->_parent = nullptr;
}

void DisplayObjectContainer::onDispose() {
    // The children stay in place and are freed with this container; only their lives end now. A
    // child's end may take siblings away or add new ones (a view disposing what it put beside
    // itself): each pass walks the children as they were, keeps the taken ones in memory until it is
    // over, and ends only lives still running inside this container.
    DisposalScope scope;
    std::vector<std::pair<DisplayObject*, std::weak_ptr<void>>> living;
    for (bool again = true; again;) {
        again = false;
        living.clear();
        for (const auto& c : _children)
            if (!c->disposed()) living.emplace_back(c.get(), c->lifeWatch());
        for (const auto& [child, life] : living) {
            if (life.expired() || child->_parent != this) continue;
            child->endLife();
            again = true;
        }
    }
}

void DisplayObjectContainer::insert(std::unique_ptr<DisplayObject> child, int index) {
    if (!child) return;
    if (child->_parent || child.get() == this || isInside(child.get())) {
        AppLog::tr("[DisplayObjectContainer] addChild :: refused a child that is already placed");
        return;
    }
    DisposalScope scope;
    DisplayObject* raw = child.get();
    index = index < 0 || index > numChildren() ? numChildren() : index;
    raw->_parent = this;
    _children.insert(_children.begin() + index, std::move(child));
    // A listener may free the child (taken out and dropped, or with its whole branch).
    const auto alive = raw->lifeWatch();
    raw->dispatch(Event::ADDED, true);
    if (!alive.expired() && raw->_parent == this && raw->isOnStage()) broadcast(raw, Event::ADDED_TO_STAGE);
}

std::unique_ptr<DisplayObject> DisplayObjectContainer::detach(int index, bool notify) {
    if (index < 0 || index >= numChildren()) return nullptr;
    DisposalScope scope;
    DisplayObject* raw = _children[size_t(index)].get();
    if (notify) {
        // A listener may have moved the child already, or freed it, this container with it maybe.
        const auto alive = raw->lifeWatch();
        raw->dispatch(Event::REMOVED, true);
        if (alive.expired()) return nullptr;
        if (raw->isOnStage()) broadcast(raw, Event::REMOVED_FROM_STAGE);
        if (alive.expired() || raw->_parent != this) return nullptr;
        index = childIndex(raw);
    }
    auto child = std::move(_children[size_t(index)]);
    _children.erase(_children.begin() + index);
    child->_parent = nullptr;
    return child;
}

void DisplayObjectContainer::adoptAt(DisplayObject* child, int index) {
    if (!child) return;
    if (child->_parent == this) {
        setChildIndex(child, index < 0 ? numChildren() - 1 : index);
        return;
    }
    if (!child->_parent) {
        AppLog::tr("[DisplayObjectContainer] adopt :: the child has no owner to take it from");
        return;
    }
    if (isInside(child)) return;
    auto owned = child->_parent->removeChild(child);
    insert(std::move(owned), index);
}

std::unique_ptr<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child) {
    return detach(childIndex(child), true);
}

std::unique_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    return detach(index, true);
}

void DisplayObjectContainer::disposeChildren() {
    DisposalScope scope;
    while (!_children.empty()) {
        DisplayObject* last = _children.back().get();
        // The children of a disposed container are disposed already but still in place.
        if (last->disposed())
            DisposalScope::release(detach(numChildren() - 1, false));
        else
            last->dispose();
    }
}

DisplayObject* DisplayObjectContainer::childAt(int index) const {
    return index >= 0 && index < numChildren() ? _children[size_t(index)].get() : nullptr;
}

int DisplayObjectContainer::childIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < _children.size(); ++i)
        if (_children[i].get() == child) return int(i);
    return -1;
}

void DisplayObjectContainer::setChildIndex(DisplayObject* child, int index) {
    const int from = childIndex(child);
    if (from < 0) return;
    index = std::clamp(index, 0, numChildren() - 1);
    auto owned = std::move(_children[size_t(from)]);
    _children.erase(_children.begin() + from);
    _children.insert(_children.begin() + index, std::move(owned));
}

void DisplayObjectContainer::swapChildren(DisplayObject* a, DisplayObject* b) {
    const int ia = childIndex(a), ib = childIndex(b);
    if (ia >= 0 && ib >= 0) std::swap(_children[size_t(ia)], _children[size_t(ib)]);
}

DisplayObject* DisplayObjectContainer::childByName(const std::string& name) const {
    for (auto& c : _children)
        if (c->name() == name) return c.get();
    return nullptr;
}

Rect DisplayObjectContainer::bounds(const DisplayObject* space) const {
    const Matrix m = transformationMatrixTo(space);
    if (_children.empty()) {
        const Point o = m.apply({0, 0});
        return {o.x, o.y, 0, 0};
    }
    Rect r = _children.front()->bounds(space);
    for (size_t i = 1; i < _children.size(); ++i) r = r.united(_children[i]->bounds(space));
    if (_clipRect) r = r.intersection(m.transformRect(*_clipRect));
    return r;
}

DisplayObject* DisplayObjectContainer::hitTest(Point local) {
    if (!visible() || !touchable()) return nullptr;
    if (_clipRect && !_clipRect->contains(local)) return nullptr;
    for (int i = numChildren() - 1; i >= 0; --i) {
        DisplayObject* c = _children[size_t(i)].get();
        if (!c->visible() || !c->touchable()) continue;
        if (DisplayObject* hit = c->hitTest(c->transformationMatrix().inverted().apply(local))) return hit;
    }
    return nullptr;
}

void DisplayObjectContainer::render(Painter& painter) const {
    if (_clipRect) painter.pushClip(*_clipRect);
    for (auto& c : _children) painter.draw(*c);
    if (_clipRect) painter.popClip();
}

}  // namespace platform
