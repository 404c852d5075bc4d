/*
 * Adds to the framed photo an arrow that starts hidden and grows out of one edge when shown. Both
 * showArrow and hideArrow first stop a running tween, so an old animation can't change the scale
 * they set. Positions come from the photo's rectangle saved at construction.
 */
#include "UI/mapElements/MapLevelUserView.h"

#include <numbers>

#include "UI/mapElements/MapArrow.h"
#include "platform/display/Image.h"
#include "platform/tween/Juggler.h"

namespace {
constexpr float QUARTER_TURN = std::numbers::pi_v<float> / 2;
}  // namespace

MapLevelUserView::MapLevelUserView() {
    // Measured before the arrow is added, as the arrow would stretch the rectangle.
    _photoRect = bounds(this);
    auto arrow = MapArrow::make(ARROW_WIDTH, ARROW_HEIGHT, MapArrow::Points::Down);
    // The pivot is the middle of the arrow's base, so turning and growing leave the base fixed on
    // the photo's edge.
    arrow->setPivot(ARROW_WIDTH / 2.f, 0);
    _arrow = addChildAt(std::move(arrow), 0);
    hideArrow();
    setTouchable(false);
}

void MapLevelUserView::showArrow(int posType) {
    stopArrow();
    const platform::Rect& r = _photoRect;
    const float midX = r.x + r.width / 2, midY = r.y + r.height / 2;
    switch (posType) {
        case POSITION_RIGHT:
            // The quarter turn carries the tip from (0, 20) to (-20, 0), so the arrow points left,
            // towards the level.
            _arrow->setRotation(QUARTER_TURN);
            _arrow->setPosition(r.x, midY);
            break;
        case POSITION_LEFT:
            _arrow->setRotation(-QUARTER_TURN);
            _arrow->setPosition(r.x + r.width, midY);
            break;
        default:
            _arrow->setRotation(0);
            _arrow->setPosition(midX, r.y + r.height);
            break;
    }
    _arrow->setVisible(true);
    _arrow->setScaleY(0);
    platform::Juggler* clock = platform::Juggler::global();
    if (!clock) {
        // With no juggler to run the growth, the arrow appears at full size at once.
        _arrow->setScaleY(1);
        return;
    }
    _arrowTween = clock->tween(_arrow, ARROW_GROW_SECONDS, platform::Transitions::easeInBack);
    _arrowTween->animate(platform::Tween::Property::ScaleY, 1);
}

void MapLevelUserView::hideArrow() {
    stopArrow();
    _arrow->setRotation(0);
    _arrow->setVisible(false);
    _arrow->setScaleY(0);
    _arrow->setPosition(_photoRect.x + _photoRect.width / 2, _photoRect.y + _photoRect.height);
}

void MapLevelUserView::stopArrow() {
    if (!_arrowTween) return;
    if (platform::Juggler* clock = platform::Juggler::global()) clock->remove(_arrowTween.get());
    _arrowTween.reset();
}

void MapLevelUserView::onDispose() {
    stopArrow();
    _arrow = nullptr;
    UserViewWithBoldFrame::onDispose();
}
