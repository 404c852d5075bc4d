/*
 * Runs a popup through its whole life: show puts it on the target's parent, the constructor starts
 * the timeout, hide fades it, and the end of the fade disposes it. The parent owns the popup and
 * _current only borrows it, so show can tell from that reference whether one is still up.
 */
#include "UI/elements/ToolTipPopup.h"

#include "AppLog.h"
#include "UI/elements/HintBubble.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/optimized/OptimizedImage.h"
#include "managers/Fonts.h"
#include "platform/tween/Juggler.h"

void ToolTipPopup::show(platform::DisplayObject* target, const std::string& text) {
    if (current()) return;
    platform::DisplayObjectContainer* parent = target ? target->parent() : nullptr;
    if (!parent) {
        AppLog::tr("[ToolTipPopup] show :: the target is on no parent:", text);
        return;
    }
    auto popup = std::make_unique<ToolTipPopup>(text);
    // The popup is a sibling of the target, so both use the same coordinates. A target at y 200
    // with height 50 puts it at 240, its top overlapping the target by 10.
    popup->setPosition(target->x(), target->y() + target->height() - 10);
    _current = parent->addChild(std::move(popup));
}

ToolTipPopup::ToolTipPopup(const std::string& text) {
    setTouchable(false);
    const HintBubble::Shape shape{
        .body = {0, 15, 100, 65}, .radius = 5, .pointer = {{platform::Point{40, 15}, {45, 0}, {50, 15}}}};
    _bubble = addChild(std::make_unique<OptimizedImage>(HintBubble::draw(shape)));
    auto field =
        std::make_unique<ProportionTextField>(90, 60, text, Fonts::CENTURY_BOLD, 12, HintBubble::TEXT_COLOR);
    field->setPosition(5, 15);
    _text = addChild(std::move(field));
    _timeout = platform::Clocks::runtime().afterMs(SHOW_MS, guard([this] { hide(); }));
}

void ToolTipPopup::hide() {
    // When hide is called early, the pending timeout would otherwise call it again and start a
    // second fade.
    _timeout.cancel();
    platform::Juggler* clock = platform::Juggler::global();
    // Without a juggler nothing would advance the fade or report its end, so the popup goes at
    // once.
    if (!clock) return destroyToolTip();
    auto fade = clock->tween(this, FADE_SECONDS);
    fade->fadeTo(0);
    fade->onComplete = guard([this] { destroyToolTip(); });
}

// Whatever ends the popup (its fade, or the disposal of the view it lies on) frees the slot: the
// borrowed reference reads as none from here on, and the timeout and fade cannot reach it.
void ToolTipPopup::onDispose() {
    _timeout.cancel();
    if (platform::Juggler* clock = platform::Juggler::global()) clock->removeTweens(this);
    _bubble = nullptr;
    _text = nullptr;
    platform::DisplayObjectContainer::onDispose();
}
