// The motion and removal of a piece view: moves, falls, the trolley's look,
// removal with its flight, out clip, blast effects and sounds, neighbour pushes
// and the hint.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Dimansion.h"
#include "logicGame/StaticData.h"
#include "logicGame/data/GameData.h"
#include "logicGame/data/elements/DeletedInfo.h"
#include "logicGame/data/elements/SpeckData.h"
#include "logicGame/data/helpers/BoardTally.h"
#include "logicGame/view/IFieldPanel.h"
#include "logicGame/view/ILevelHost.h"
#include "logicGame/view/animations/BombBlowAnimation.h"
#include "logicGame/view/animations/ConvertAnimation.h"
#include "logicGame/view/animations/HLineBlowMovieAnimation.h"
#include "logicGame/view/animations/PrismaPrismaBlowAnimation.h"
#include "logicGame/view/animations/SuperBombBlowAnimation.h"
#include "logicGame/view/elements/VSpeck.h"
#include "managers/Atlases.h"
#include "managers/Sounds.h"
#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"
#include "platform/tween/Juggler.h"

namespace {
using platform::Point;
using platform::Tween;

// Gives 1, 0 or -1, from the difference of two comparisons.
int sign(int v) {
    return (v > 0) - (v < 0);
}
// The distance from a cell's corner to its centre. Cells are placed by their corner and pieces by
// their centre, so a comparison of the two has to add it.
float half() {
    return float(Dimansion::propValue(50));
}
}  // namespace

// Empty when there is no board, or when the board has no centre to give for the cell; callers then
// leave the piece where it is.
std::optional<Point> VSpeck::cellCentre(int i, int j) const {
    IFieldPanel* board = IFieldPanel::instance();
    return board ? board->cellCentre(i, j) : std::nullopt;
}

// ---- Position moves
// ---------------------------------------------------------------------------------

void VSpeck::stopPositionTween() {
    if (_twPosition2)
        if (platform::Juggler* clock = platform::Juggler::global()) clock->remove(_twPosition2.get());
    _twPosition2.reset();
}

// Moves the view in a straight line, replacing a move that is still running; without a clock it
// jumps to the end. A raised piece is put last among its siblings, so that it passes over the
// piece it is swapped with.
void VSpeck::changePositionTween(float x, float y, bool raise) {
    stopPositionTween();
    platform::Juggler* clock = platform::Juggler::global();
    if (!clock) {
        setPosition(x, y);
        return;
    }
    if (raise && parent()) parent()->setChildIndex(this, parent()->numChildren() - 1);
    _twPosition2 = clock->tween(this, POSITION_TIME, platform::Transitions::linear);
    _twPosition2->moveTo(x, y);
    if (raise) {
        // A raw pointer on purpose: a shared_ptr held in the tween's own callback would keep the
        // tween alive through itself.
        Tween* tw = _twPosition2.get();
        // 1 at the start, 1.5 at 0.1 s, 1 at the end.
        _twPosition2->onUpdate = [this, tw] {
            setScale(1 + RAISE_SWELL - 5 * std::abs(float(tw->currentTime()) - 0.1f));
        };
    }
    _twPosition2->onComplete = [this] {
        // Sets the scale exactly, since the last update need not fall on the very end of the
        // swell, and a raised move may have been replaced in the middle.
        setScale(1);
        // Cleared before back() is called; with the tween still set, back() would take the move as
        // running and only raise the flag again.
        _twPosition2.reset();
        if (_goBack) {
            _goBack = false;
            back();
        }
    };
}

void VSpeck::putOnPlacePromptly() {
    // A piece off the board has no cell, so the view stays where it is.
    if (ci() < 0 || cj() < 0) return;
    if (const auto centre = cellCentre(ci(), cj())) setPosition(centre->x, centre->y);
}

void VSpeck::putOnPlace() {
    if (const auto centre = cellCentre(ci(), cj())) changePositionTween(centre->x, centre->y, false);
}

// While a move runs the return is only noted, and the move's completion starts it. The flag holds
// one request, so several calls during one move lead to a single return.
void VSpeck::back() {
    if (_twPosition2) {
        _goBack = true;
        return;
    }
    putOnPlace();
}

void VSpeck::attemptRearrange(int x, int y, bool raise) {
    changePositionTween(float(x), float(y), raise);
}

// ---- Falls
// ----------------------------------------------------------------------------------------------

void VSpeck::stopFall() {
    // All tweens are offered for removal, because any link of the chain may be the one now
    // running.
    if (platform::Juggler* clock = platform::Juggler::global())
        for (const auto& tw : _fall) clock->remove(tw.get());
    _fall.clear();
}

// Builds one tween or more for each move, links them into a chain and starts the first. The
// callback runs when the last one ends, or at once when the track is empty or its first cell has
// no centre; in that case a running fall is left alone.
void VSpeck::moveTo(std::span<const TrackMove> moves, std::function<void()> callback) {
    if (!callback) callback = [] {};
    platform::Juggler* clock = platform::Juggler::global();
    if (moves.empty() || !cellCentre(moves.front().toI, moves.front().toJ)) return callback();
    stopFall();
    if (!clock) {
        // Nothing would move it: it stands where the track ends.
        const TrackMove& last = moves.back();
        if (const auto centre = cellCentre(last.toI, last.toJ)) setPosition(centre->x, centre->y);
        setScale(1);
        setAlpha(1);
        callback();
        return checkTrolleyImg(last);
    }
    for (const TrackMove& move : moves) appendMove(move);
    // Each tween starts the next as it ends, so only the first is put on the clock.
    for (size_t k = 0; k + 1 < _fall.size(); ++k) _fall[k]->nextTween = _fall[k + 1];
    Tween& last = *_fall.back();
    // The last tween may already have a completion of its own, the trolley check of an ordinary
    // move. It is kept in "before" and run first, instead of being overwritten.
    last.onComplete = [this, before = std::move(last.onComplete), callback = std::move(callback),
                       lastMove = moves.back()] {
        if (before) before();
        // Cleared before the callback, so that falling() is already false there and the callback
        // may start another fall.
        _fall.clear();
        // The callback may end this view; the watch tells whether it still exists before the
        // trolley's look is touched.
        const auto alive = lifeWatch();
        callback();
        if (!alive.expired()) checkTrolleyImg(lastMove);
    };
    clock->add(_fall.front());
}

// Turns one move into tweens at the end of _fall. There are three forms: a new piece growing in, a
// jump through a portal, and an ordinary step. A move to a cell without a centre adds nothing;
// moveTo has checked the first one, so the chain is not empty.
void VSpeck::appendMove(const TrackMove& move) {
    const auto target = cellCentre(move.toI, move.toJ);
    if (!target) return;
    // These setters act while the track is being built, not when the tween starts, so the new
    // piece is flat and in place during its delay.
    if (move.isNew) {
        // It grows out of the top edge of its column's spawn cell.
        setScaleY(0);
        if (const auto spawn = cellCentre(move.spawnI, move.toJ)) setY(spawn->y - half());
        auto tw = std::make_shared<Tween>(this, CELL_TIME, platform::Transitions::linear);
        tw->moveTo(target->x, target->y).scaleTo(1);
        // Pieces of one column come in one after another, a cell's time apart: countDown 1 starts
        // at once, 4 waits 3 * 0.12 = 0.36 s. The max keeps a countDown of 0 from giving a
        // negative delay.
        tw->setDelay(double(std::max(0, move.countDown - 1)) * CELL_TIME);
        _fall.push_back(std::move(tw));
        return;
    }
    // The piece fades to 0.2, jumps while it is faint, and fades back in: two tweens of 0.12 s
    // each. The jump sits in the second one's onStart, so that it comes after the fade out.
    if (move.portal) {
        auto out = std::make_shared<Tween>(this, CELL_TIME, platform::Transitions::linear);
        out->fadeTo(PORTAL_ALPHA);
        auto in = std::make_shared<Tween>(this, CELL_TIME, platform::Transitions::linear);
        in->fadeTo(1);
        in->onStart = [this, at = *target] { setPosition(at.x, at.y); };
        _fall.push_back(std::move(out));
        _fall.push_back(std::move(in));
        return;
    }
    // The longer axis sets the time, so the speed is the same for any length: three rows down take
    // 0.36 s, and one diagonal step takes 0.12 s like a straight one.
    const int cells = std::max(std::abs(move.toI - move.fromI), std::abs(move.toJ - move.fromJ));
    auto tw = std::make_shared<Tween>(this, CELL_TIME * cells, platform::Transitions::linear);
    tw->moveTo(target->x, target->y);
    // Both calls look at the cell the move leads to, so the trolley takes its look as it sets off
    // and has it checked again on arrival.
    tw->onStart = [this, move] { checkTrolleyImg(move); };
    tw->onComplete = [this, move] { checkTrolleyImg(move); };
    _fall.push_back(std::move(tw));
}

// Picks the trolley's picture from the first layer of the move's target cell. On a cell that is
// not a rail the picture stays as it is.
void VSpeck::checkTrolleyImg(const TrackMove& move) {
    if (_type != StaticData::SPEAK_KIND_TROLLEY || !_img) return;
    IFieldPanel* board = IFieldPanel::instance();
    GameData* model = board ? board->modelDataGame() : nullptr;
    const CellData* cell = model ? model->getCell(move.toI, move.toJ) : nullptr;
    if (!cell) return;
    const char* name = nullptr;
    bool mirrored = false;
    switch (cell->firstLayersType()) {
        case StaticData::CELL_RAIL_V:
            name = "trolley";
            break;
        case StaticData::CELL_RAIL_H:
            name = "trolley_horisont";
            break;
        case StaticData::CELL_RAIL_TR:
        case StaticData::CELL_RAIL_BL:
            name = TROLLEY_CORNER;
            break;
        case StaticData::CELL_RAIL_TL:
        case StaticData::CELL_RAIL_BR:
            name = TROLLEY_CORNER;
            mirrored = true;
            break;
        default:
            return;
    }
    // The new image is fetched before the old one is given up, so a missing texture leaves the old
    // picture standing.
    auto img = Atlases::getImageFromTexture(name);
    if (!img) return;
    img->setPivot(img->texture().width() / 2, img->texture().height() / 2);
    // The pivot is already in the middle, so the negative scale mirrors the image in place.
    if (mirrored) img->setScaleX(-1);
    if (platform::Juggler* clock = platform::Juggler::global()) clock->removeTweens(_img);
    _img->dispose();
    _img = addChild(std::move(img));
}

// ---- Removal
// ----------------------------------------------------------------------------------------

void VSpeck::removeWithoutAnimation() {
    // The images go before remove(), which copes with null images when it stops a flip or a hint.
    disposeImages();
    remove();
}

// Removes the piece with everything that is seen and heard. remove() comes first, while the main
// image still belongs to the view, so that a flip or hint is ended on it; animateSpeckRemove then
// carries the images off. The view itself stays, to hold the blast effect and to serve a later
// piece.
void VSpeck::deleteSpeck(int ci, int cj, const DeletedInfo& info) {
    const int code = _speckData->type;
    const int kind = StaticData::isKind(code);
    remove();
    if (kind == StaticData::SPEAK_KIND_DYNAMITE && _img2) {
        // The second blast: the rockets do not fly off with the piece.
        _img2->dispose();
        _img2 = nullptr;
    }
    animateSpeckRemove(kind, info, ci, cj);
    animateBlow(kind, ci, cj);
    if (kind == StaticData::SPEAK_KIND_SANDSTONE) _convertAnim = ConvertAnimation::start("Sand", this);
    playRemoveSounds(kind);
    const BoardTally::Awards awards = BoardTally::removalAwards(code, info);
    // Each award gets its own popup and is added to the score separately.
    for (const int points : awards.list()) playScore(points);
    if (ILevelHost* host = ILevelHost::current()) host->updateCounter(BoardTally::removalTargetId(code), 1);
}

// Finds where on the screen a removed piece should fly: to the task's item for its code, or for a
// chest without one to the chest's place. Empty means that no task collects it. The caller must
// convert the point to the field's coordinates.
std::optional<Point> VSpeck::existInTask() const {
    ILevelHost* host = ILevelHost::current();
    if (!host) return std::nullopt;
    if (auto item = host->getItemCoords(_type + StaticData::SPEAK_MAIN)) return item;
    if (StaticData::isKind(_type) == StaticData::SPEAK_KIND_CHEST) return host->getChestCoords();
    return std::nullopt;
}

// Decides how a blast shoves a removed plain piece before it leaves. An empty result means no
// shove, and the piece leaves at once. A shove whose offset is zero, as when the blast's cell is
// not found, still goes through the delay and the push.
std::optional<VSpeck::Push> VSpeck::getBlastParams(int kind, const DeletedInfo& info, int ci, int cj) const {
    if (kind != StaticData::SPEAK_KIND_NORMAL) return std::nullopt;
    IFieldPanel* board = IFieldPanel::instance();
    const platform::DisplayObject* blast = board ? board->getCellById(info.idBomb) : nullptr;
    GameData* model = board ? board->modelDataGame() : nullptr;
    // Away from the centre of the blast's cell along the line to the piece.
    auto radial = [&](double time, float length) {
        Push p{time, {}, false};
        if (!blast) return p;
        const float dx = x() - (blast->x() + half()), dy = y() - (blast->y() + half());
        // The direction is scaled to the wanted length: dx 30 and dy 40 give d 50, and a length of
        // 45 gives (27, 36). A piece exactly on the centre has no direction and keeps a zero
        // offset.
        const float d = std::hypot(dx, dy);
        if (d > 0) p.offset = {dx / d * length, dy / d * length};
        return p;
    };
    // Sideways on each axis on which the piece lies off the blast's cell.
    auto axes = [&](double time, float length) {
        Push p{time, {}, true};
        if (!blast || !model || model->cols() <= 0) return p;
        // Cell numbers run row by row: with 9 columns, 22 is row 2, column 4. A piece on row 2,
        // column 7 is then pushed by (32, 0), as its row does not differ.
        const int bi = info.idBomb / model->cols(), bj = info.idBomb % model->cols();
        p.offset = {float(sign(cj - bj)) * length, float(sign(ci - bi)) * length};
        return p;
    };
    switch (info.kindBomb) {
        case StaticData::SPEAK_KIND_BOMB:
        case StaticData::SPEAK_KIND_DYNAMITE:
            return radial(0.2, 45);
        case StaticData::SPEAK_KIND_BOMB_MEGA2:
            return radial(0.3, 55);
        case StaticData::SPEAK_KIND_STRIP_V:
        case StaticData::SPEAK_KIND_STRIP_H:
        case StaticData::SPEAK_KIND_STRIP_HV:
            return axes(0.1, 32);
        case StaticData::SPEAK_KIND_MEGA3:
            return axes(0.15, 32);
        default:
            return std::nullopt;
    }
}

// Moves the images into a container of their own on the field and flies that off, so this view is
// free to take a new piece while they are still leaving. Without a board or a level clock the
// images are simply disposed.
void VSpeck::animateSpeckRemove(int kind, const DeletedInfo& info, int ci, int cj) {
    IFieldPanel* board = IFieldPanel::instance();
    platform::Juggler* clock = ILevelHost::currentClock();
    // Ends an earlier flight first, since _flying, _twRemove and _removeDelay have room for one.
    disposeFlying();
    if (!board || !clock) return disposeImages();
    platform::DisplayObjectContainer& field = board->fieldView();
    auto holder = std::make_unique<platform::DisplayObjectContainer>();
    holder->setTouchable(false);
    // The view's origin, expressed in the field's coordinates, so the images keep their place on
    // the screen when they change parent.
    const Point at = field.globalToLocal(localToGlobal({0, 0}));
    holder->setPosition(at.x, at.y);
    platform::DisplayObjectContainer* flying = field.addChild(std::move(holder));
    _flying = flying;
    // The pointers are nulled because the images now go with the container; a later setType or
    // disposeImages must not dispose them in flight.
    for (platform::Image** img : {&_img, &_img2})
        if (*img) flying->adopt(*img), *img = nullptr;

    std::optional<Point> target = existInTask();
    if (target) target = field.globalToLocal(*target);
    const std::optional<Push> push = getBlastParams(kind, info, ci, cj);
    if (!push) return flyOff(target, false);
    // The shove waits 0.2 s, like the pushes of neighbours in schedulePush. A piece hit by a strip
    // and wanted by no task is gone after 0.2 + 0.1 + 0.1 = 0.4 s.
    _removeDelay = clock->delayedCall(
        PUSH_DELAY, guard([this, target, push = *push] {
            // Looked up again after the delay, as the container and the clock may have gone in the
            // meantime.
            platform::DisplayObjectContainer* flying = _flying.get();
            platform::Juggler* clock = ILevelHost::currentClock();
            if (!flying || !clock) return;
            _twRemove =
                clock->tween(flying, push.time,
                             push.linear ? platform::Transitions::linear : platform::Transitions::easeOut);
            _twRemove->moveTo(flying->x() + push.offset.x, flying->y() + push.offset.y);
            _twRemove->onComplete = [this, target] { flyOff(target, true); };
        }));
}

void VSpeck::flyOff(std::optional<Point> target, bool pushed) {
    platform::DisplayObjectContainer* flying = _flying.get();
    platform::Juggler* clock = ILevelHost::currentClock();
    if (!flying || !clock) return endRemoval();
    const double time = target ? FLIGHT_TIME : pushed ? PUSHED_SHRINK_TIME : SHRINK_TIME;
    _twRemove = clock->tween(flying, time,
                             pushed ? platform::Transitions::linear : platform::Transitions::easeInBack);
    if (target)
        _twRemove->moveTo(target->x, target->y);
    else
        _twRemove->scaleTo(pushed ? 0.2f : 0.1f).fadeTo(0);
    _twRemove->onComplete = [this] { endRemoval(); };
    // The clip belongs to this view and not to the container, so it plays on the piece's cell
    // while the images leave.
    playOutAnimation();
}

void VSpeck::endRemoval() {
    _twRemove.reset();
    if (platform::DisplayObjectContainer* flying = _flying.get()) flying->dispose();
    _flying.reset();
}

// Stops a removal at whichever stage it has reached: waiting, being shoved or flying. The delay is
// cancelled as well, so that it cannot start a shove afterwards.
void VSpeck::disposeFlying() {
    _removeDelay.cancel();
    if (_twRemove)
        if (platform::Juggler* clock = ILevelHost::currentClock()) clock->remove(_twRemove.get());
    endRemoval();
}

void VSpeck::playOutAnimation() {
    platform::Juggler* clock = ILevelHost::currentClock();
    if (!_outAnimation || !clock) return;
    // Brought to the top, as images or badges may have been added since the clip was created.
    setChildIndex(_outAnimation, numChildren() - 1);
    _outAnimation->stop();
    _outAnimation->setVisible(true);
    clock->add(*_outAnimation);
    _outAnimation->play();
}

// Runs both when the clip completes and when the view is disposed, so it must also do for a clip
// that is not playing.
void VSpeck::stopOutAnimation() {
    if (!_outAnimation) return;
    _outAnimation->stop();
    _outAnimation->setVisible(false);
    if (platform::Juggler* clock = ILevelHost::currentClock()) clock->remove(_outAnimation);
}

// ---- Blast effects, sounds and pushes
// -----------------------------------------------------------------

void VSpeck::animateBlow(int kind, int ci, int cj) {
    // Starts the blast of the removed piece and pushes the pieces around it. The kinds without a
    // blast fall through to the default.
    switch (kind) {
        case StaticData::SPEAK_KIND_MEGA3:
            // The last argument is true for the horizontal strip's effect and false for the
            // vertical one's; kinds that clear both ways add one of each.
            HLineBlowMovieAnimation::add(ci, cj, true, true);
            HLineBlowMovieAnimation::add(ci, cj, true, false);
            // The pushes start two lines away here, against one for the single strips and the
            // cross.
            pullSpecksOnLine(ci, cj, 2, 32, 0.15, true, true);
            break;
        case StaticData::SPEAK_KIND_BOMB_MEGA2:
            _convertAnim = SuperBombBlowAnimation::start(this);
            pullSpecksOnBomb(ci, cj, 3, 50, 0.15);
            break;
        case StaticData::SPEAK_KIND_STRIP_HV:
            HLineBlowMovieAnimation::add(ci, cj, false, true);
            HLineBlowMovieAnimation::add(ci, cj, false, false);
            pullSpecksOnLine(ci, cj, 1, 32, 0.1, true, true);
            break;
        case StaticData::SPEAK_KIND_DYNAMITE:
            destroyDecoration();
            _convertAnim = BombBlowAnimation::start(this, 2);
            pullSpecksOnBomb(ci, cj, 2, 20, 0.1);
            break;
        case StaticData::SPEAK_KIND_STRIP_H:
            HLineBlowMovieAnimation::add(ci, cj, false, true);
            pullSpecksOnLine(ci, cj, 1, 32, 0.1, false, true);
            break;
        case StaticData::SPEAK_KIND_STRIP_V:
            HLineBlowMovieAnimation::add(ci, cj, false, false);
            pullSpecksOnLine(ci, cj, 1, 32, 0.1, true, false);
            break;
        case StaticData::SPEAK_KIND_PRISM_PRISM:
            PrismaPrismaBlowAnimation::start();
            break;
        default:
            break;
    }
}

void VSpeck::playRemoveSounds(int kind) {
    const char* sound = nullptr;
    switch (kind) {
        case StaticData::SPEAK_KIND_MEGA3:
            sound = Sounds::SOUND_SQUARE_LINE_BOOM2;
            break;
        case StaticData::SPEAK_KIND_BOMB_MEGA2:
            sound = Sounds::SOUND_SQUARE_SQUARE_BOOM2;
            break;
        case StaticData::SPEAK_KIND_STRIP_HV:
            sound = Sounds::SOUND_CROSS_BOOM1;
            break;
        case StaticData::SPEAK_KIND_TROLLEY:
            sound = Sounds::SOUND_WAGON_OUT2;
            break;
        case StaticData::SPEAK_KIND_SANDSTONE:
            sound = Sounds::SOUND_SENDBOX_OUT1;
            break;
        case StaticData::SPEAK_KIND_DYNAMITE:
            sound = Sounds::SOUND_BOOM_SQUARE2;
            break;
        case StaticData::SPEAK_KIND_STRIP_H:
        case StaticData::SPEAK_KIND_STRIP_V:
            sound = Sounds::SOUND_LINE_BOOM1;
            break;
        case StaticData::SPEAK_KIND_BARREL:
            sound = Sounds::SOUND_BARREL_OUT2;
            break;
        case StaticData::SPEAK_KIND_CHEST:
            sound = Sounds::SOUND_CHEST_CHIP_OPENED1;
            break;
        default:
            return;
    }
    Sounds::playEffect(sound, true);
}

// Delays a push on the global clock and keeps its handle, so that cancelPushes can call it off.
// Handles that have already run are dropped here, which keeps the list from growing.
void VSpeck::schedulePush(std::function<void()> push) {
    std::erase_if(_pushes, [](const platform::CallHandle& h) { return !h.pending(); });
    _pushes.push_back(platform::Clocks::global().delayedCall(PUSH_DELAY, guard(std::move(push))));
}

void VSpeck::cancelPushes() {
    for (auto& h : _pushes) h.cancel();
    _pushes.clear();
}

void VSpeck::pullSpecksOnBomb(int i, int j, int radius, int length, double time) {
    schedulePush([this, i, j, radius, length, time] {
        // Away from the blasting piece, on the screen; a pushed piece standing on
        // it is left alone.
        const Point from = localToGlobal({0, 0});
        auto away = [from, length](VSpeck& other) -> std::optional<Point> {
            const Point to = other.localToGlobal({0, 0});
            const float dx = to.x - from.x, dy = to.y - from.y, d = std::hypot(dx, dy);
            if (d <= 0 || length == 0) return std::nullopt;
            // The offset has the given length whatever the distance: dx 60 and dy 80 with a length
            // of 20 give (12, 16).
            return Point{dx / d * float(length), dy / d * float(length)};
        };
        // Walks the square but takes only its rim: radius 2 gives 16 of the 25 cells, radius 3
        // gives 24 of 49. Cells beyond the board are turned away in pushSpeckAt.
        for (int di = -radius; di <= radius; ++di)
            for (int dj = -radius; dj <= radius; ++dj)
                if (std::max(std::abs(di), std::abs(dj)) == radius) pushSpeckAt(i + di, j + dj, time, away);
    });
}

// Pushes the pieces beside a blown line outwards, away from the blast. For a vertical blast at row
// 4, column 3 with distance 1 and 9 rows, columns 2 and 4 are used: rows 3 to 0 move up and rows 5
// to 8 move down, while row 4 stays.
void VSpeck::pullSpecksOnLine(int i, int j, int distance, int length, double time, bool vertical,
                              bool horizontal) {
    schedulePush([i, j, distance, length, time, vertical, horizontal] {
        IFieldPanel* board = IFieldPanel::instance();
        GameData* model = board ? board->modelDataGame() : nullptr;
        if (!model || length == 0) return;
        const float len = float(length);
        auto by = [](Point p) { return [p](VSpeck&) -> std::optional<Point> { return p; }; };
        if (vertical)
            for (const int col : {j - distance, j + distance}) {
                if (col < 0 || col >= model->cols()) continue;
                for (int r = i - distance; r >= 0; --r) pushSpeckAt(r, col, time, by({0, -len}));
                for (int r = i + distance; r < model->rows(); ++r) pushSpeckAt(r, col, time, by({0, len}));
            }
        // With both directions on, some cells lie on both paths. The vertical push comes first,
        // and pushSpeckAt refuses a second one while the image is moving.
        if (horizontal)
            for (const int row : {i - distance, i + distance}) {
                if (row < 0 || row >= model->rows()) continue;
                for (int c = j - distance; c >= 0; --c) pushSpeckAt(row, c, time, by({-len, 0}));
                for (int c = j + distance; c < model->cols(); ++c) pushSpeckAt(row, c, time, by({len, 0}));
            }
    });
}

void VSpeck::pushSpeckAt(int i, int j, double time,
                         const std::function<std::optional<Point>(VSpeck&)>& offset) {
    IFieldPanel* board = IFieldPanel::instance();
    GameData* model = board ? board->modelDataGame() : nullptr;
    platform::Juggler* clock = platform::Juggler::global();
    // The model is reached through the board, so a model that is not null means that the board is
    // there too.
    if (!model || !clock || !board->getCellByCoords(i, j)) return;
    const CellData* cell = model->getCell(i, j);
    // Cells that stop pieces and cells without a piece have nothing to push.
    if (!cell || cell->isStopper() || cell->speckId == -1) return;
    VSpeck* piece = board->getSpeckById(cell->speckId);
    platform::Image* img = piece ? piece->img() : nullptr;
    // A piece already pushed, or playing its hint, moves once.
    if (!img || clock->containsTweens(img)) return;
    const auto off = offset(*piece);
    if (!off) return;
    // The image is moved inside its view and not the view itself, so a move or fall of the piece
    // is not disturbed. (0, 0) is the image's resting place, and out and home together take twice
    // the given time.
    auto out = clock->tween(img, time, platform::Transitions::linear);
    out->moveTo(off->x, off->y);
    auto home = std::make_shared<Tween>(img, time, platform::Transitions::linear);
    home->moveTo(0, 0);
    out->nextTween = std::move(home);
}

// ---- Hint
// ---------------------------------------------------------------------------------------------

void VSpeck::startHelpAnimation() {
    platform::Juggler* clock = platform::Juggler::global();
    if (!clock || !_img) return;
    // Ends a running hint first, which also returns the star to _imgHelpAnim for use below.
    stopHelpAnimation();
    // The star is created once and reused. Between hints _imgHelpAnim owns it; during a hint the
    // view owns it as a child and _helpStar points to it.
    if (!_imgHelpAnim && !_helpStar)
        if ((_imgHelpAnim = Atlases::getImageFromTexture("flash_star"))) {
            _imgHelpAnim->setPivot(_imgHelpAnim->texture().width() / 2, _imgHelpAnim->texture().height() / 2);
            _imgHelpAnim->setBlendMode(platform::BlendMode::Add);
            _imgHelpAnim->setTouchable(false);
        }
    if (_imgHelpAnim) {
        _helpStar = addChild(std::move(_imgHelpAnim));
        _helpStar->setAlpha(0);
    }
    // Every frame the star turns a little and fades in (while the image grows) or out.
    auto twinkle = [this](float alphaStep) {
        return [this, alphaStep] {
            if (!_helpStar) return;
            _helpStar->setRotation(_helpStar->rotation() + 0.04f);
            const float a = _helpStar->alpha();
            // The fade goes by updates and not by time: steps of 0.05 take about 20 updates from
            // one end to the other, after which the alpha is left alone.
            if (alphaStep > 0 ? a < 1 : a > 0) _helpStar->setAlpha(a + alphaStep);
        };
    };
    auto grow = clock->tween(_img, HINT_TIME, platform::Transitions::easeInBounce);
    grow->scaleTo(1.2f);
    grow->onUpdate = twinkle(0.05f);
    auto shrink = std::make_shared<Tween>(_img, HINT_TIME, platform::Transitions::easeOutBounce);
    shrink->scaleTo(1);
    shrink->onUpdate = twinkle(-0.05f);
    shrink->onComplete = [this] { endHint(); };
    grow->nextTween = std::move(shrink);
    // Holds the first half throughout, so hinting() stays true during the second half until
    // endHint clears it.
    _twHelpAnim = std::move(grow);
}

void VSpeck::stopHelpAnimation() {
    if (!_twHelpAnim) return;
    if (platform::Juggler* clock = platform::Juggler::global()) {
        clock->remove(_twHelpAnim.get());
        // The second half may be the one running, so removing the first alone would not stop the
        // hint.
        if (_twHelpAnim->nextTween) clock->remove(_twHelpAnim->nextTween.get());
    }
    endHint();
}

// Common end of a finished and an interrupted hint. The scale is set back for the second case,
// where the image may be caught swollen.
void VSpeck::endHint() {
    _twHelpAnim.reset();
    if (_helpStar) {
        auto star = removeChild(_helpStar);
        // removeChild hands back ownership as a plain display object; the cast holds because
        // startHelpAnimation made the star as an Image.
        _imgHelpAnim.reset(static_cast<platform::Image*>(star.release()));
        _helpStar = nullptr;
    }
    if (_img) _img->setScale(1);
}
