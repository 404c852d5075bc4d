#pragma once
#include <memory>

namespace platform {

// A borrowed reference to a display object that reads as nullptr once the object is disposed or
// destroyed, for whoever points at a view it does not own (a registered overlay, a hinted view).
template <class T>
class Borrowed {
  public:
    Borrowed() = default;
    Borrowed(T* obj) : _obj(obj), _alive(obj ? obj->lifeWatch() : std::weak_ptr<void>()) {}

    T* get() const { return _alive.expired() ? nullptr : _obj; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Borrowed(); }

  private:
    T* _obj = nullptr;
    std::weak_ptr<void> _alive;
};

}  // namespace platform
