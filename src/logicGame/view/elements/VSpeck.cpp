/*
 * Turns the state of one piece into pictures, badges, effects and sounds. Events enter through
 * onUpdate, which hands each to one handler; a full rebuild of the look goes through setType.
 * _type is the code now drawn and may lag behind the model's code until a handler copies it, as in
 * the first half of a flip. The images are children held by raw pointers, so code that disposes
 * one must also null or replace its pointer. The extra-moves badge and the flying images can stand
 * in other containers, so onDispose ends them itself.
 */
#include "logicGame/view/elements/VSpeck.h"

#include <numbers>
#include <string>

#include "AppLog.h"
#include "Dimansion.h"
#include "logicGame/StaticData.h"
#include "logicGame/data/elements/DeletedInfo.h"
#include "logicGame/data/elements/SpeckData.h"
#include "logicGame/data/helpers/AddMovesHelper.h"
#include "logicGame/data/helpers/BoardTally.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "logicGame/event/SpeckEvent.h"
#include "logicGame/view/ILevelHost.h"
#include "logicGame/view/animations/BarrelAnimation.h"
#include "logicGame/view/animations/BombBlowAnimation.h"
#include "logicGame/view/animations/ConvertAnimation.h"
#include "logicGame/view/animations/FlameWickAnimation.h"
#include "logicGame/view/animations/PopupScore.h"
#include "logicGame/view/animations/PromotionText.h"
#include "logicGame/view/elements/SpeckAddedMoves.h"
#include "logicGame/view/elements/SpeckCounter.h"
#include "managers/Atlases.h"
#include "managers/Sounds.h"
#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"
#include "platform/tween/Juggler.h"

namespace {
// Null when there is no level or no record, which displayedColour takes as "keep the model's
// colours". The pointer is fetched anew for each use and not kept, as the record belongs to the
// level.
const nlohmann::json* currentRecord() {
    const auto& level = LevelInfoData::instance();
    return level ? level->levelInfoObj().get() : nullptr;
}

// Puts the pivot in the middle of the texture, so that the image is centred on the view's origin
// and turns, flips and swells about its own centre.
void centrePivot(platform::Image& img) {
    img.setPivot(img.texture().width() / 2, img.texture().height() / 2);
}
}  // namespace

// Looks the colour up in the record's "colors" list, counting from 1: with [3, 1, 2] colour 1 is
// drawn as 3 and colour 2 as 1. Without a record or a list, and for a colour of 0 or past the
// list's end, the number comes back unchanged.
int VSpeck::displayedColour(int colour, const nlohmann::json* levelRecord) {
    if (!levelRecord || !levelRecord->is_object()) return colour;
    auto it = levelRecord->find("colors");
    if (it == levelRecord->end() || !it->is_array() || colour < 1 || size_t(colour) > it->size())
        return colour;
    const nlohmann::json& entry = (*it)[size_t(colour - 1)];
    // A list that does not hold the colour order is drawn with the model's
    // colours.
    return entry.is_number_integer() ? entry.get<int>() : colour;
}

VSpeck::Images VSpeck::getImages(int code, const nlohmann::json* levelRecord) {
    Images out;
    // Code 0 gives two null images without a log line, unlike an unknown kind, which reaches the
    // default branch.
    if (code == 0) return out;
    const int kind = StaticData::isKind(code);
    const std::string c = std::to_string(displayedColour(StaticData::isColor(code), levelRecord));
    switch (kind) {
        case StaticData::SPEAK_KIND_NORMAL:
            out.img = Atlases::getImageFromTexture("color_" + c);
            break;
        case StaticData::SPEAK_KIND_STRIP_V:
            out.img = Atlases::getImageFromTexture("line_" + c);
            break;
        case StaticData::SPEAK_KIND_STRIP_H:
            // Both strips share one texture, which stands as it is for the vertical kind; a
            // quarter turn makes the horizontal one.
            out.img = Atlases::getImageFromTexture("line_" + c);
            if (out.img) out.img->setRotation(std::numbers::pi_v<float> / 2);
            break;
        case StaticData::SPEAK_KIND_BOMB:
        case StaticData::SPEAK_KIND_DYNAMITE:
            out.img = Atlases::getImageFromTexture("bomb_" + c);
            out.img2 = Atlases::getImageFromTexture("rockets");
            break;
        case StaticData::SPEAK_KIND_PRISM:
            out.img = Atlases::getImageFromTexture("prism");
            break;
        case StaticData::SPEAK_KIND_CHEST:
            out.img = Atlases::getImageFromTexture("chest_" + c);
            break;
        case StaticData::SPEAK_KIND_BARREL:
            out.img = Atlases::getImageFromTexture("bochka_" + c);
            break;
        case StaticData::SPEAK_KIND_GEM:
            out.img = Atlases::getImageFromTexture("color_" + c);
            out.img2 = Atlases::getImageFromTexture("crude_brilliant");
            break;
        case StaticData::SPEAK_KIND_PLASTICBOX:
            out.img = Atlases::getImageFromTexture("cube_" + c);
            break;
        case StaticData::SPEAK_KIND_TROLLEY:
            out.img = Atlases::getImageFromTexture("trolley");
            break;
        case StaticData::SPEAK_KIND_SANDSTONE:
            out.img = Atlases::getImageFromTexture("peschanik");
            break;
        default:
            AppLog::tr("[VSpeck] getImages :: Type not exist !!!!!!!!!!!!!!!");
            break;
    }
    return out;
}

// _type is set before setType runs, because setType draws _type. The out clip is made once,
// hidden, and reused for each removal; if the atlas has none, _outAnimation stays null and
// removals go without it.
VSpeck::VSpeck(SpeckData& speck) : _speckData(&speck), _type(speck.type) {
    setType();
    if (auto clip = Atlases::getClip("SpeckOut", OUT_FPS)) {
        clip->setLoop(false);
        clip->setScale(OUT_SCALE);
        clip->setPivot(clip->texture().width() / 2, clip->texture().height() / 2);
        clip->setVisible(false);
        clip->setTouchable(false);
        _outAnimation = addChild(std::move(clip));
        // The clip does not loop, so its COMPLETE event is what hides it again and takes it off
        // the level's clock.
        _outDone = _outAnimation->on(platform::Event::COMPLETE,
                                     [this](const platform::Event&) { stopOutAnimation(); });
    }
}

VSpeck::~VSpeck() {
    // Owners dispose their views; one freed without that still stops what it
    // started.
    dispose();
}

int VSpeck::idSpeck() const {
    return _speckData->id();
}
int VSpeck::ci() const {
    return _speckData->empty ? -1 : _speckData->cI;
}
int VSpeck::cj() const {
    return _speckData->empty ? -1 : _speckData->cJ;
}

// Becomes visible even when the code is unchanged; only the rebuild is skipped then. A caller that
// needs new images for the same code must call setType itself, as onCreate does.
void VSpeck::changeType() {
    setVisible(true);
    if (_type == _speckData->type) return;
    _type = _speckData->type;
    setType();
}

// Tweens go before their image, as they would otherwise go on writing to a disposed target.
// Looping over the addresses of the two members lets each pointer be nulled in place, so a second
// call does nothing.
void VSpeck::disposeImages() {
    platform::Juggler* clock = platform::Juggler::global();
    for (platform::Image** img : {&_img, &_img2}) {
        if (!*img) continue;
        if (clock) clock->removeTweens(*img);
        (*img)->dispose();
        *img = nullptr;
    }
}

// Rebuilds the whole look: the images follow _type, while lives and counter are read from the
// model. Callers therefore set _type first. Children are stacked as main image, overlay,
// decoration and then badges; a texture that is missing just leaves its place out.
void VSpeck::setType() {
    disposeImages();
    Images images = getImages(_type, currentRecord());
    int at = 0;
    if (images.img) {
        centrePivot(*images.img);
        _img = addChildAt(std::move(images.img), at++);
    }
    if (images.img2) {
        centrePivot(*images.img2);
        _img2 = addChildAt(std::move(images.img2), at++);
    }
    addAnimations();
    // The parent test matters during the badge's flight: it then stands in the moves panel and has
    // no index among this view's children.
    if (SpeckAddedMoves* badge = _addedMoves.get(); badge && badge->parent() == this)
        setChildIndex(badge, numChildren() - 1);
    destroyBadges();
    // A single life gets no badge, and neither does a counter of 0, so the Life and GameCounter
    // events must allow for null badges.
    if (_speckData->lives > 1) {
        _speckLives = addChild(std::make_unique<SpeckCounter>());
        _speckLives->setCount(_speckData->lives);
    }
    if (_speckData->gameCounter() > 0) {
        _speckCounter = addChild(std::make_unique<SpeckCounter>());
        _speckCounter->setCount(_speckData->gameCounter());
    }
}

// The old decoration goes first, whatever the new kind, so a piece that turns into a plain one
// loses its wick through the default branch.
void VSpeck::addAnimations() {
    destroyDecoration();
    std::unique_ptr<ISpeckAnimation> deco;
    switch (StaticData::isKind(_type)) {
        case StaticData::SPEAK_KIND_BARREL:
            deco = ISpeckAnimation::make<BarrelAnimation>();
            deco->setPosition(23, -26);
            break;
        case StaticData::SPEAK_KIND_BOMB:
            deco = std::make_unique<FlameWickAnimation>(-38, 10);
            break;
        case StaticData::SPEAK_KIND_STRIP_H:
            deco = std::make_unique<FlameWickAnimation>(-34, -20);
            break;
        case StaticData::SPEAK_KIND_STRIP_V:
            // This is the horizontal strip's wick turned back by a quarter: turning (-34, -20) by
            // -90 degrees gives (-20, 34), matching the quarter turn between the two images.
            deco = std::make_unique<FlameWickAnimation>(-20, 34);
            deco->setRotation(-std::numbers::pi_v<float> / 2);
            break;
        default:
            return;
    }
    // Directly above the images that exist: index 2 for a bomb with its rockets, 1 for a strip.
    const int above = (_img ? 1 : 0) + (_img2 ? 1 : 0);
    _animation = addChildAt(std::move(deco), above);
}

// The decoration is borrowed, so it may already be gone; the reference is cleared either way.
void VSpeck::destroyDecoration() {
    if (ISpeckAnimation* deco = _animation.get()) deco->destroyAnimation();
    _animation.reset();
}

// Nulls both pointers, so that later Life and GameCounter events find no badge instead of a
// disposed one.
void VSpeck::destroyBadges() {
    for (SpeckCounter** badge : {&_speckLives, &_speckCounter}) {
        if (*badge) (*badge)->dispose();
        *badge = nullptr;
    }
}

// The model has already changed when an event arrives; handlers read the new state from
// _speckData. Conversion and Delete do nothing without their info.
void VSpeck::onUpdate(const SpeckEvent& e) {
    using Change = SpeckEvent::Change;
    switch (e.change) {
        case Change::Life:
            if (_speckLives) _speckLives->setCount(_speckData->lives);
            break;
        case Change::GameCounter:
            if (_speckCounter) _speckCounter->setCount(_speckData->gameCounter());
            break;
        case Change::RemixType:
            remixType();
            break;
        case Change::ConvertGem:
            convertGem();
            break;
        case Change::ConvertBox:
            convertBox();
            break;
        case Change::Create:
            onCreate();
            break;
        case Change::Conversion:
            if (e.info) onConversion(*e.info);
            break;
        case Change::Delete:
            // The cell comes from the event, because ci() and cj() give -1 once the model marks
            // the piece as empty.
            if (e.info) deleteSpeck(e.ci, e.cj, *e.info);
            break;
        case Change::Remove:
            removeWithoutAnimation();
            break;
        case Change::Back:
            back();
            break;
        case Change::Place:
            putOnPlacePromptly();
            break;
    }
}

// Starts the view over for a new piece. setType is called directly and not through changeType: a
// removal has taken the images away, and a new piece with the same code as the old one would
// otherwise stay without any.
void VSpeck::onCreate() {
    if (const auto centre = cellCentre(_speckData->cI, _speckData->cJ))
        setPosition(centre->x, centre->y - float(Dimansion::propValue(CREATE_HEIGHT)));
    setScale(1);
    _type = _speckData->type;
    setType();
    setVisible(true);
    checkAddedMoves();
    if (StaticData::isKind(_type) == StaticData::SPEAK_KIND_CHEST)
        PromotionText::showText(PromotionText::CHEST_ON_FIELD);
}

// The new look is built first, so that the effects and the score popup start on the converted
// piece. The award comes last and shows nothing when it is 0.
void VSpeck::onConversion(const DeletedInfo& info) {
    _type = _speckData->type;
    setType();
    switch (StaticData::isKind(_type)) {
        case StaticData::SPEAK_KIND_DYNAMITE:
            // A bomb's first blast: the rockets and the wick are gone.
            if (_img2) {
                _img2->dispose();
                _img2 = nullptr;
            }
            destroyDecoration();
            _convertAnim = BombBlowAnimation::start(this, 1);
            // Pushes the ring two cells away by 20 over 0.1 s, as the second blast in animateBlow
            // does.
            pullSpecksOnBomb(_speckData->cI, _speckData->cJ, 2, 20, 0.1);
            Sounds::playEffect(Sounds::SOUND_BOOM_SQUARE1, true);
            break;
        case StaticData::SPEAK_KIND_PRISM:
            Sounds::playEffect(Sounds::SOUND_PRISMATIC_BOMB_CREATION2, true);
            break;
        case StaticData::SPEAK_KIND_BOMB:
            Sounds::playEffect(Sounds::SOUND_SQUARE_BOMB_CREATION1, true);
            break;
        case StaticData::SPEAK_KIND_STRIP_H:
        case StaticData::SPEAK_KIND_STRIP_V:
            Sounds::playEffect(Sounds::SOUND_LINE_BOMB_CREATION2, true);
            break;
        default:
            break;
    }
    if (const int points = BoardTally::conversionAward(info); points > 0) playScore(points);
}

void VSpeck::convertBox() {
    // The new look is in place before the effect starts, so the effect plays over the piece that
    // was in the box.
    changeType();
    _convertAnim = ConvertAnimation::start("Box", this);
    Sounds::playEffect(Sounds::SOUND_PLASTIC_BOX_OUT1);
    playScore(BoardTally::BOX_CONVERSION_AWARD);
}

void VSpeck::convertGem() {
    // The gem and the plain piece of its colour share the main image: only the
    // stone comes off.
    if (_img2) {
        _img2->dispose();
        _img2 = nullptr;
    }
    _convertAnim = ConvertAnimation::start("RoughStone", this);
    Sounds::playEffect(Sounds::SOUND_ROUGH_STONE_OUT2);
    // Copied by hand, as setType is not called here; otherwise the next changeType would see a
    // difference and rebuild the images for nothing.
    _type = _speckData->type;
}

// Flips the piece in two halves of 0.2 s: the main image narrows to nothing, the look changes
// while it cannot be seen, and the image widens again. Without an image or a clock the look
// changes at once.
void VSpeck::remixType() {
    platform::Juggler* clock = platform::Juggler::global();
    if (!_img || !clock) {
        changeType();
        return;
    }
    // A flip still running is dropped, and the new one narrows the image from the width it has
    // reached.
    if (_twRemix) clock->remove(_twRemix.get());
    _twRemix = clock->tween(_img, FLIP_TIME, platform::Transitions::linear);
    _twRemix->animate(platform::Tween::Property::ScaleX, 0);
    _twRemix->onComplete = [this] {
        _twRemix.reset();
        // May replace _img, so the second half needs a new tween on whatever image stands there
        // now, and that image must start at zero width.
        changeType();
        platform::Juggler* clock = platform::Juggler::global();
        if (!_img || !clock) return;
        _img->setScaleX(0);
        _twRemix = clock->tween(_img, FLIP_TIME, platform::Transitions::linear);
        _twRemix->animate(platform::Tween::Property::ScaleX, 1);
        _twRemix->onComplete = [this] { _twRemix.reset(); };
    };
}

// Cuts a flip short without its completion, so the look is not changed here; the width is restored
// in case the image was caught half narrowed.
void VSpeck::stopFlip() {
    if (!_twRemix) return;
    if (platform::Juggler* clock = platform::Juggler::global()) clock->remove(_twRemix.get());
    _twRemix.reset();
    if (_img) _img->setScaleX(1);
}

// Gives the piece at most one badge. AddMovesHelper::add is paired with one remove, called either
// when the badge arrives or when stopBadgeFlight drops it; a new way of losing the badge must keep
// that pair.
void VSpeck::checkAddedMoves() {
    if (_addedMoves || !AddMovesHelper::canAdd(_type)) return;
    auto badge = std::make_unique<SpeckAddedMoves>(_type);
    // Puts the badge's right edge at the right side of the cell and its top at the cell's upper
    // side, measured from the centre.
    badge->setPosition(float(Dimansion::propValue(50)) - badge->width(), -float(Dimansion::propValue(50)));
    _addedMoves = addChild(std::move(badge));
    AddMovesHelper::add();
}

// Sends the badge to the moves field; the moves are added when it lands. A badge already flying is
// left to finish, so it cannot pay twice. If the panel, field or clock is missing, the flight is
// skipped and the moves are added at once.
void VSpeck::removeAddedMoves() {
    SpeckAddedMoves* badge = _addedMoves.get();
    if (!badge || _addedMovesTw) return;
    ILevelHost* host = ILevelHost::current();
    platform::DisplayObjectContainer* panel = host ? host->movesPanel() : nullptr;
    platform::DisplayObject* field = host ? host->getMovesDO() : nullptr;
    platform::Juggler* clock = platform::Juggler::global();
    if (!panel || !field || !clock) return additionalMovesAdded();
    // Measured before adopt changes the badge's parent, then set again in the panel's coordinates,
    // so that the badge does not jump on the screen.
    const platform::Point from = panel->globalToLocal(badge->localToGlobal({0, 0}));
    panel->adopt(badge);
    badge->setPosition(from.x, from.y);
    const platform::Point to = panel->globalToLocal(field->localToGlobal({0, 0}));
    _addedMovesTw = clock->tween(badge, BADGE_FLIGHT_TIME, platform::Transitions::linear);
    _addedMovesTw->moveTo(to.x, to.y);
    _addedMovesTw->onComplete = [this] { additionalMovesAdded(); };
}

// Ends the flight and the badge before the host is told. A timed level gains ADD_SPECK_TIMES, any
// other ADD_SPECK_MOVES.
void VSpeck::additionalMovesAdded() {
    _addedMovesTw.reset();
    AddMovesHelper::remove();
    if (SpeckAddedMoves* badge = _addedMoves.get()) badge->destroy();
    _addedMoves.reset();
    const auto& level = LevelInfoData::instance();
    if (ILevelHost* host = ILevelHost::current())
        host->addMoves(level && level->isOnTime() ? StaticData::ADD_SPECK_TIMES
                                                  : StaticData::ADD_SPECK_MOVES);
}

// Used when the view ends: it drops the badge, flying or still on the piece, and adds no moves.
// The helper is told only if the badge still exists.
void VSpeck::stopBadgeFlight() {
    if (_addedMovesTw)
        if (platform::Juggler* clock = platform::Juggler::global()) clock->remove(_addedMovesTw.get());
    _addedMovesTw.reset();
    if (SpeckAddedMoves* badge = _addedMoves.get()) {
        AddMovesHelper::remove();
        badge->destroy();
    }
    _addedMoves.reset();
}

// The drawn colour for the popup, taken through the level's colour order; 0 stands for a code
// whose colour lies outside 1 to 6.
int VSpeck::colourOfCode() const {
    const int colour = StaticData::isColor(_speckData->type);
    return colour >= 1 && colour <= 6 ? displayedColour(colour, currentRecord()) : 0;
}

// Adds the points to the host's score at once, not when the popup ends.
void VSpeck::playScore(int points) {
    ILevelHost* host = ILevelHost::current();
    if (!host) return;
    host->setScore(host->score() + points);
    // One reference is kept, so after several awards in a row only the last popup can be ended by
    // remove.
    _score = PopupScore::addScore(points, localToGlobal({0, 0}), colourOfCode(), 0);
}

// Takes off what belongs to the piece but leaves the view alive for the next one. Shared by both
// ways of removal. It does not touch the images: removeWithoutAnimation disposes them beforehand,
// and deleteSpeck sends them flying afterwards.
void VSpeck::remove() {
    // Both run on the main image, which leaves now: a flip cut short would rebuild the look of a
    // piece that has left the board, and a hint cut short would leave its star on the cell.
    stopFlip();
    stopHelpAnimation();
    removeAddedMoves();
    destroyDecoration();
    destroyBadges();
    // Ends a popup from an earlier award; deleteSpeck plays the removal's own awards after this
    // call.
    if (PopupScore* popup = _score.get()) popup->destroyPopup();
    _score.reset();
    if (StaticData::isKind(_speckData->type) == StaticData::SPEAK_KIND_CHEST)
        if (ILevelHost* host = ILevelHost::current()) host->updateChestCount();
}

void VSpeck::destroySpeck() {
    if (disposed()) return;
    dispose();
}

// Stops whatever still runs on either clock, since the tween callbacks hold a plain this. The base
// class comes last, when the images, badges and clip are already gone and their pointers nulled.
void VSpeck::onDispose() {
    stopOutAnimation();
    _outDone.reset();
    if (_outAnimation) _outAnimation->dispose();
    _outAnimation = nullptr;
    disposeImages();
    // The flying images stand in the board's field and not under this view, so the base class
    // would not reach them.
    disposeFlying();
    stopHelpAnimation();
    stopFlip();
    if (ISpeckAnimation* effect = _convertAnim.get()) effect->destroyAnimation();
    _convertAnim.reset();
    stopBadgeFlight();
    destroyDecoration();
    destroyBadges();
    cancelPushes();
    stopPositionTween();
    stopFall();
    // A last sweep for tweens whose target is the view itself, after the moves and falls held in
    // members have been stopped.
    if (platform::Juggler* clock = platform::Juggler::global()) clock->removeTweens(this);
    // Must follow stopHelpAnimation, which hands a star in use back to this member.
    _imgHelpAnim.reset();
    platform::DisplayObjectContainer::onDispose();
}
