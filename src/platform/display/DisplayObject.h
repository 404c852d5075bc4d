#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/EventDispatcher.h"
#include "platform/display/Event.h"
#include "platform/display/Geometry.h"

namespace platform {

class DisplayObjectContainer;
class Stage;
class Painter;

// Auto takes the blend mode of the parent (normal at the root).
enum class BlendMode { Auto, Normal, Add };

// A node of the display tree. Containers own their children (std::unique_ptr); every raw pointer to a
// display object is a borrowed reference that lives no longer than its owner.
//
// Transform: the object's origin is its pivot; it is scaled (negative scales mirror), then turned by
// rotation radians (clockwise on the screen), then moved to (x, y) in its parent.
//
// dispose() ends the object's life: its tweens stop (jugglers drop them unrun), its listeners go, its
// children are disposed, and it leaves its parent, which frees it once the running callback returns.
class DisplayObject {
  public:
    using Listener = std::function<void(const Event&)>;

    DisplayObject();
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    float x() const { return _x; }
    float y() const { return _y; }
    float pivotX() const { return _pivotX; }
    float pivotY() const { return _pivotY; }
    float scaleX() const { return _scaleX; }
    float scaleY() const { return _scaleY; }
    float rotation() const { return _rotation; }
    float alpha() const { return _alpha; }
    void setX(float v) { _x = v; }
    void setY(float v) { _y = v; }
    void setPosition(float x, float y) { _x = x, _y = y; }
    void setPivotX(float v) { _pivotX = v; }
    void setPivotY(float v) { _pivotY = v; }
    void setPivot(float x, float y) { _pivotX = x, _pivotY = y; }
    void setScaleX(float v) { _scaleX = v; }
    void setScaleY(float v) { _scaleY = v; }
    void setScale(float s) { _scaleX = _scaleY = s; }
    // Radians, kept within [-pi, pi].
    void setRotation(float radians);
    void setAlpha(float v) { _alpha = v < 0 ? 0 : v > 1 ? 1 : v; }

    bool visible() const { return _visible; }
    void setVisible(bool v) { _visible = v; }
    // Untouchable objects and everything inside them are skipped by hit tests.
    bool touchable() const { return _touchable; }
    void setTouchable(bool v) { _touchable = v; }
    BlendMode blendMode() const { return _blendMode; }
    void setBlendMode(BlendMode m) { _blendMode = m; }
    const std::string& name() const { return _name; }
    void setName(std::string n) { _name = std::move(n); }

    // Size of the bounds in the parent's space; setting one changes the scale on that axis.
    float width() const { return bounds(parentSpace()).width; }
    float height() const { return bounds(parentSpace()).height; }
    void setWidth(float w);
    void setHeight(float h);

    DisplayObjectContainer* parent() const { return _parent; }
    // The topmost ancestor (the object itself when it has no parent).
    DisplayObject* root();
    // The stage this object is on, or nullptr.
    Stage* stage();
    bool isOnStage() { return stage() != nullptr; }
    // True for the object itself and for anything inside it.
    bool isInside(const DisplayObject* ancestor) const;

    // From this object's space to its parent's.
    Matrix transformationMatrix() const;
    // From this object's space to the given object's; nullptr means the root's (the stage's) space.
    Matrix transformationMatrixTo(const DisplayObject* space) const;
    // Axis-aligned bounds in the given space (nullptr: the root's space).
    virtual Rect bounds(const DisplayObject* space) const = 0;
    Point localToGlobal(Point p) const { return transformationMatrixTo(nullptr).apply(p); }
    Point globalToLocal(Point p) const { return transformationMatrixTo(nullptr).inverted().apply(p); }

    // The topmost visible, touchable object at a point of this object's space, or nullptr. Alpha does
    // not matter: an invisible-looking veil still takes the touch.
    virtual DisplayObject* hitTest(Point local);

    // Listeners of one event type run in the order they were added; the subscription removes it.
    [[nodiscard]] Subscription on(const std::string& type, Listener fn);
    bool hasListeners(const std::string& type) const;
    void removeListeners();
    // Sends the event to this object and, when it bubbles, to each ancestor until one stops it.
    void dispatch(const Event& e);
    void dispatch(const std::string& type, bool bubbles = false, nlohmann::json data = {});

    // See the class comment. Safe to call from the object's own callbacks; a second call does nothing.
    void dispose();
    bool disposed() const { return !_alive; }
    // Detaches the object; the caller takes it over.
    [[nodiscard]] std::unique_ptr<DisplayObject> removeFromParent();
    // Expires when the object is disposed or destroyed; tweens and guarded callbacks watch it.
    std::weak_ptr<void> lifeWatch() const { return _alive; }
    template <class F>
    auto guard(F f) const {
        return [w = lifeWatch(), f = std::move(f)](auto&&... args) mutable {
            if (!w.expired()) f(std::forward<decltype(args)>(args)...);
        };
    }

    // The kind of object, for the test driver's dump of the tree.
    virtual const char* typeName() const { return "DisplayObject"; }
    // Draws the object in the painter's current state (the painter has applied the transform).
    virtual void render(Painter& painter) const = 0;

  protected:
    // Ends what a derived class holds; runs once, from dispose() or the destructor.
    virtual void onDispose() {}
    const DisplayObject* parentSpace() const;

  private:
    friend class DisplayObjectContainer;
    void endLife();

    float _x = 0, _y = 0, _pivotX = 0, _pivotY = 0, _scaleX = 1, _scaleY = 1, _rotation = 0, _alpha = 1;
    bool _visible = true, _touchable = true;
    BlendMode _blendMode = BlendMode::Auto;
    std::string _name;
    DisplayObjectContainer* _parent = nullptr;
    std::shared_ptr<char> _alive;
    std::unique_ptr<EventDispatcher<Event>> _events;
};

}  // namespace platform
