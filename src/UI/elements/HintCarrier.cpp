/*
 * Finds hint texts by walking from a view up through its parents.
 */
#include "UI/elements/HintCarrier.h"

#include "platform/display/DisplayObjectContainer.h"

platform::DisplayObject* HintCarrier::hintObjectOf(platform::DisplayObject* view) {
    for (platform::DisplayObject* o = view; o; o = o->parent())
        if (!hintOf(o).empty()) return o;
    return nullptr;
}

std::string HintCarrier::hintOf(const platform::DisplayObject* view) {
    // A cast across to a sibling base; a null view also yields no carrier.
    const auto* carrier = dynamic_cast<const HintCarrier*>(view);
    return carrier ? carrier->hint : std::string();
}
