/*
 * Stores and hands out a borrowed root container, without owning it.
 */
#include "UI/OverlayRoot.h"

#include "platform/display/DisplayObjectContainer.h"

void OverlayRoot::set(platform::DisplayObjectContainer* root) {
    _root = root;
}

platform::DisplayObjectContainer* OverlayRoot::get() {
    return _root.get();
}
