#pragma once
#include <string>

namespace platform {
class DisplayObject;
}

// A view that explains itself with a short text, already translated. The pointer tool-tip shows the
// hint of the view under the pointer, or of its nearest ancestor that has one; an empty text counts
// as none. Views take this on beside their display class.
class HintCarrier {
  public:
    virtual ~HintCarrier() = default;
    std::string hint;

    // The view itself when it carries a non-empty hint, else its nearest ancestor that does, else none.
    static platform::DisplayObject* hintObjectOf(platform::DisplayObject* view);
    // The hint of a view, empty when it carries none.
    static std::string hintOf(const platform::DisplayObject* view);
};
