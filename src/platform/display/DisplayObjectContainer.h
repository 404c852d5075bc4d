#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace platform {

// A display object with children, drawn in index order (the last on top). Adding a child that is on
// the stage sends "added" (bubbling) and then "addedToStage" to every object of its subtree; removing
// one sends "removed" and "removedFromStage" likewise.
class DisplayObjectContainer : public DisplayObject {
  public:
    DisplayObjectContainer() = default;
    ~DisplayObjectContainer() override;

    template <class T>
    T* addChild(std::unique_ptr<T> child) {
        T* raw = child.get();
        insert(std::unique_ptr<DisplayObject>(std::move(child)), numChildren());
        return raw;
    }
    template <class T>
    T* addChildAt(std::unique_ptr<T> child, int index) {
        T* raw = child.get();
        insert(std::unique_ptr<DisplayObject>(std::move(child)), index);
        return raw;
    }
    // Moves a child of another container (or of this one) here, on top or at an index.
    template <class T>
    T* adopt(T* child) {
        return adoptAt(child, -1), child;
    }
    void adoptAt(DisplayObject* child, int index);

    [[nodiscard]] std::unique_ptr<DisplayObject> removeChild(DisplayObject* child);
    [[nodiscard]] std::unique_ptr<DisplayObject> removeChildAt(int index);
    // Disposes every child.
    void disposeChildren();

    int numChildren() const { return static_cast<int>(_children.size()); }
    DisplayObject* childAt(int index) const;
    // -1 when the object is not a child of this container.
    int childIndex(const DisplayObject* child) const;
    void setChildIndex(DisplayObject* child, int index);
    void swapChildren(DisplayObject* a, DisplayObject* b);
    DisplayObject* childByName(const std::string& name) const;
    // True for this container and anything inside it.
    bool contains(const DisplayObject* obj) const { return obj && obj->isInside(this); }

    // Children show only inside this rectangle of the container's own space (the rectangle's
    // bounds on the screen when the container is turned).
    const std::optional<Rect>& clipRect() const { return _clipRect; }
    void setClipRect(std::optional<Rect> r) { _clipRect = r; }

    Rect bounds(const DisplayObject* space) const override;
    DisplayObject* hitTest(Point local) override;
    const char* typeName() const override { return "Container"; }
    void render(Painter& painter) const override;

  protected:
    void onDispose() override;

  private:
    friend class DisplayObject;
    void insert(std::unique_ptr<DisplayObject> child, int index);
    std::unique_ptr<DisplayObject> detach(int index, bool notify);

    std::vector<std::unique_ptr<DisplayObject>> _children;
    std::optional<Rect> _clipRect;
};

}  // namespace platform
