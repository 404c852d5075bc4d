/*
 * Plays one clip over the centre of the board and calls back once, whether the clip ran or could
 * not start. init sets up the clip and its COMPLETE handler, and onComplete ends the effect before
 * calling back.
 */
#include "logicGame/view/animations/PrismaPrismaBlowAnimation.h"

#include "managers/Atlases.h"
#include "platform/display/Event.h"
#include "platform/display/MovieClip.h"
#include "platform/tween/Juggler.h"

PrismaPrismaBlowAnimation* PrismaPrismaBlowAnimation::start(std::function<void()> callback) {
    // The callback goes with the effect; it is taken back when the effect could not start.
    auto* blast = addToBoard<PrismaPrismaBlowAnimation>(callback);
    // init() drops the effect's own copy when it fails, so this call is the only one.
    if (!blast && callback) callback();
    return blast;
}

void PrismaPrismaBlowAnimation::init() {
    IFieldPanel* board = IFieldPanel::instance();
    auto clip = Atlases::getClip(CLIP, Atlases::DEFAULT_CLIP_FPS);
    platform::Juggler* clock = platform::Juggler::global();
    if (!board || !clip || !clock) {
        _callback = nullptr;
        dispose();
        return;
    }
    clip->setLoop(false);
    // The centred pivot makes the threefold scale spread evenly around the board's centre.
    clip->setPivot(clip->texture().width() / 2, clip->texture().height() / 2);
    clip->setScale(SCALE);
    _mc = addChild(std::move(clip));
    const platform::Point centre = board->getCenterOfLayer();
    setPosition(centre.x, centre.y);
    _done = _mc->on(platform::Event::COMPLETE, [this](const platform::Event&) { onComplete(); });
    clock->add(*_mc);
    _mc->play();
}

void PrismaPrismaBlowAnimation::onComplete() {
    // Disposing may free the effect, so the callback is held locally and called after the last use
    // of a member.
    auto callback = std::move(_callback);
    _callback = nullptr;
    dispose();
    if (callback) callback();
}

void PrismaPrismaBlowAnimation::onDispose() {
    _done.reset();
    if (_mc)
        if (platform::Juggler* clock = platform::Juggler::global()) clock->remove(_mc);
    _mc = nullptr;
    ISpeckAnimation::onDispose();
}
