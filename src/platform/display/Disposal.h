#pragma once
#include <memory>

namespace platform {

class DisplayObject;

// Display objects disposed while a callback runs stay in memory until the outermost callback has
// returned, so that code which disposes its own object (a tween's onComplete, a touch handler, a
// window's close button) may still read it until it returns. The frame loop, event dispatch, jugglers
// and the touch processor each open a scope; outside every scope a disposed object goes at once.
class DisposalScope {
  public:
    DisposalScope();
    ~DisposalScope();
    DisposalScope(const DisposalScope&) = delete;
    DisposalScope& operator=(const DisposalScope&) = delete;

    // Frees the object now, or when the outermost scope closes.
    static void release(std::unique_ptr<DisplayObject> obj);
    static bool active();
};

}  // namespace platform
