#pragma once
#include <memory>

#include "platform/core/Calls.h"

namespace platform {

// Something a juggler advances once per step: tweens, frame clips, other jugglers.
class Animatable {
  public:
    virtual ~Animatable() = default;
    virtual void advanceTime(double seconds) = 0;
    // A finished animatable leaves its juggler after the step that finished it.
    virtual bool finished() const { return false; }
    // Expires when the animatable ends; a juggler drops a borrowed animatable then, unrun.
    std::weak_ptr<char> lifeWatch() const { return _life.watch(); }
    // An ambient animatable only livens up a scene at rest (a pulsing button, a shimmer): while
    // nothing but ambient ones run, the application draws fewer frames for them.
    virtual bool ambient() const { return _ambient; }
    void setAmbient(bool ambient) { _ambient = ambient; }

  protected:
    // Makes the animatable inert for every juggler that holds it, as if it had been destroyed.
    void revokeLife() { _life.revoke(); }

  private:
    LifeToken _life;
    bool _ambient = false;
};

}  // namespace platform
