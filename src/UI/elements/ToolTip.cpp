/*
 * Follows the pointer through touch events on the overlay root: onTouch finds the hinted view, and
 * show either moves the present bubble or replaces it. The overlay root owns the bubble, while
 * _current only borrows it, so it can vanish through its timer or through disposal of the tree.
 * Until init has run, no event reaches this code.
 */
#include "UI/elements/ToolTip.h"

#include "Dimansion.h"
#include "UI/OverlayRoot.h"
#include "UI/elements/HintBubble.h"
#include "UI/elements/HintCarrier.h"
#include "UI/optimized/OptimizedImage.h"
#include "managers/Fonts.h"
#include "platform/input/TouchEvent.h"
#include "platform/text/TextField.h"

void ToolTip::init() {
    // Dropping the old subscription first keeps a repeated call from leaving two listeners.
    _rootSub.reset();
    if (platform::DisplayObjectContainer* root = OverlayRoot::get())
        _rootSub = platform::TouchEvent::listen(*root, [](const platform::TouchEvent& e) { onTouch(e); });
}

void ToolTip::reset() {
    _rootSub.reset();
    hide();
}

void ToolTip::onTouch(const platform::TouchEvent& e) {
    platform::DisplayObject* target = e.target();
    if (!target) return;
    const platform::Touch* t = e.getTouch(target);
    // A pressed, moving or lifted touch leaves the tool-tip as it is; only hovering and leaving go
    // on.
    if (t && t->phase != platform::TouchPhase::Hover) return;
    // No touch on the target: the pointer has just left it, for wherever the event's touch now is.
    const platform::Touch* at = t ? t : (e.touches().empty() ? nullptr : &e.touches().front());
    platform::DisplayObject* hinted = HintCarrier::hintObjectOf(target);
    if (hinted && at)
        show(hinted, at->globalX, at->globalY);
    else
        hide();
}

void ToolTip::show(platform::DisplayObject* view, float x, float y) {
    if (ToolTip* tip = current()) {
        // Moving within the same view does not restart the timer. Once the timer has removed the
        // bubble, the next hover event over the view builds a new one.
        if (tip->hintObj() == view) return tip->place(x, y);
        hide();
    }
    const std::string text = HintCarrier::hintOf(view);
    platform::DisplayObjectContainer* root = OverlayRoot::get();
    if (text.empty() || !root) return;
    ToolTip* tip = root->addChild(std::make_unique<ToolTip>(text));
    tip->_hintObj = view;
    _current = tip;
    tip->place(x, y);
}

void ToolTip::hide() {
    if (ToolTip* tip = current()) tip->destroyToolTip();
    _current.reset();
}

ToolTip::ToolTip(const std::string& hint) {
    setTouchable(false);
    auto text = std::make_unique<platform::TextField>(0.f, 0.f, hint, Fonts::CENTURY_BOLD, TEXT_SIZE,
                                                      HintBubble::TEXT_COLOR);
    // The box starts at zero size and grows to fit the text, so this must come before its width
    // and height are read.
    text->setAutoSize(platform::AutoSize::Both);
    text->setWordWrap(false);
    text->setPosition(20, 5);
    const float tw = text->boxWidth(), th = text->boxHeight();
    // A text 100 wide gives a body from x 15 to 125, with the text starting at 20. The pointer's
    // tip is at (0, 20), which is why place subtracts 20 from y.
    const HintBubble::Shape shape{.body = {15, 0, tw + 10, th + 10},
                                  .radius = 5,
                                  .pointer = {{platform::Point{15, 10}, {0, 20}, {15, 20}}}};
    _bubble = addChild(std::make_unique<OptimizedImage>(HintBubble::draw(shape)));
    _text = addChild(std::move(text));
    _timer = platform::Clocks::runtime().afterMs(HIDE_AFTER_MS, guard([] { hide(); }));
}

void ToolTip::place(float x, float y) {
    // With a screen 800 wide, a tip 125 wide and the pointer at 750, 750 + 10 + 125 = 885 is too
    // far right, so the bubble is mirrored.
    if (x + 10 + width() > float(Dimansion::width()))
        showScale();
    else
        showNormal();
    setPosition(x + 10, y - 20);
}

void ToolTip::showScale() {
    if (_mirrored) return;
    _mirrored = true;
    _bubble->setScaleX(-1);
    // A negative scale draws the bubble leftwards from its x. As place adds 10, -20 puts the tip
    // 10 to the left of the pointer. For a bubble 125 wide the text goes to -20 - 125 + 10 = -135.
    _bubble->setX(-20);
    _text->setX(_bubble->x() - _bubble->width() + 10);
}

void ToolTip::showNormal() {
    _mirrored = false;
    _bubble->setScaleX(1);
    _bubble->setX(0);
    _text->setX(20);
}

void ToolTip::onDispose() {
    _timer.cancel();
    _bubble = nullptr;
    _text = nullptr;
    platform::DisplayObjectContainer::onDispose();
}
