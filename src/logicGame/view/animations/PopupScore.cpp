/*
 * Shows a number that grows from scale 0, then rises and fades, and disposes of itself when the
 * second tween ends. addScore puts it on the level screen and either plays it at once or leaves
 * the start to a delayed call kept in _start. The two stages share the one _tw slot, so onDispose
 * finds the current tween there at whichever stage the popup ends.
 */
#include "logicGame/view/animations/PopupScore.h"

#include <string>

#include "AppLog.h"
#include "Dimansion.h"
#include "UI/elements/ProportionTextField.h"
#include "logicGame/view/ILevelHost.h"
#include "managers/Fonts.h"
#include "platform/tween/Juggler.h"

PopupScore::PopupScore(int points, int colour) {
    setTouchable(false);
    _tfScore = addChild(std::make_unique<ProportionTextField>(
        WIDTH, HEIGHT, std::to_string(points), Fonts::getbookmanFont(unsigned(fontNumber(colour))), FONT_SIZE,
        0xffffff));
    // With the pivot at half the box, the number grows from its middle and its position is its
    // centre.
    setPivot(float(Dimansion::propValue(WIDTH)) / 2, float(Dimansion::propValue(HEIGHT)) / 2);
    setScale(0);
}

PopupScore* PopupScore::addScore(int points, platform::Point place, int colour, double delay) {
    ILevelHost* host = ILevelHost::current();
    platform::DisplayObjectContainer* screen = host ? host->levelScreen() : nullptr;
    if (!screen) {
        AppLog::tr("[PopupScore] addScore :: no level screen for", points);
        return nullptr;
    }
    auto* popup = screen->addChild(std::make_unique<PopupScore>(points, colour));
    // The place comes in global coordinates, while a child is positioned in those of the screen.
    const platform::Point at = screen->globalToLocal(place);
    popup->setPosition(at.x, at.y);
    if (delay > 0) {
        popup->setY(popup->y() + float(Dimansion::propValue(DELAYED_DROP)));
        popup->_start =
            platform::Clocks::global().delayedCall(delay, popup->guard([popup] { popup->play(); }));
    } else {
        popup->play();
    }
    return popup;
}

void PopupScore::play(double, std::string_view) {
    // While a tween is held a further call is ignored, so growing cannot start over halfway.
    if (_tw || disposed()) return;
    platform::Juggler* clock = platform::Juggler::global();
    if (!clock) {
        // Nothing would ever move it: a popup without a clock is not shown at all.
        destroyPopup();
        return;
    }
    _tw = clock->tween(this, GROW_TIME, platform::Transitions::easeIn);
    _tw->scaleTo(1);
    _tw->onComplete = [this] { fade(); };
}

void PopupScore::fade() {
    platform::Juggler* clock = platform::Juggler::global();
    if (!clock) return destroyPopup();
    _tw = clock->tween(this, FADE_TIME, platform::Transitions::linear);
    // The wait counts from the end of growing: 0.4 + 0.1 + 0.8 gives the 1.3 s.
    _tw->setDelay(FADE_DELAY);
    _tw->animate(platform::Tween::Property::Y, y() - float(Dimansion::propValue(RISE))).fadeTo(0);
    _tw->onComplete = [this] { destroyPopup(); };
}

void PopupScore::destroyPopup() {
    if (disposed()) return;
    dispose();
}

void PopupScore::onDispose() {
    if (_tw)
        if (platform::Juggler* clock = platform::Juggler::global()) clock->remove(_tw.get());
    _tw.reset();
    _start.cancel();
    _tfScore = nullptr;
    platform::DisplayObjectContainer::onDispose();
}
