#pragma once
#include "platform/display/Borrowed.h"

namespace platform {
class DisplayObjectContainer;
}

// The container that holds the current screen at the bottom and, above it, what covers every screen:
// the request veil, the transition loader and the pointer tool-tip, each newer one on top. The
// application's root view installs itself here; while none is installed (or after it is gone) the
// overlays have nowhere to show and only keep their state.
class OverlayRoot {
  public:
    static void set(platform::DisplayObjectContainer* root);
    // nullptr while none is installed or once it has been disposed.
    static platform::DisplayObjectContainer* get();

  private:
    static inline platform::Borrowed<platform::DisplayObjectContainer> _root;
};
