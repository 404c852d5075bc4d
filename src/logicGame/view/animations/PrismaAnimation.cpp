/*
 * Runs a chain of lightning bolts as a loop of callbacks: begin picks the first source, strike
 * aims a bolt and removes its target, and the bolt's end leads to onBoltEnd, which strikes again
 * or finishes. The end comes from the clip's COMPLETE event or from a timer, so the loop keeps its
 * pace with nothing drawn. The target being struck stays at the front of _focusedCells until its
 * bolt ends, when it becomes the next source. Calls that may end the chain are followed by a check
 * of lifeWatch before members are used again.
 */
#include "logicGame/view/animations/PrismaAnimation.h"

#include <climits>
#include <cmath>
#include <numbers>
#include <string>

#include "Dimansion.h"
#include "logicGame/data/GameData.h"
#include "logicGame/data/helpers/BoardTally.h"
#include "logicGame/view/IFieldPanel.h"
#include "logicGame/view/ILevelHost.h"
#include "managers/Atlases.h"
#include "managers/Sounds.h"
#include "platform/display/Event.h"
#include "platform/display/MovieClip.h"
#include "platform/tween/Juggler.h"

namespace {
// The product of the model's rows and columns, so 9 by 9 gives 81; without a board or a model it
// is 0.
int boardCellCount() {
    IFieldPanel* board = IFieldPanel::instance();
    GameData* model = board ? board->modelDataGame() : nullptr;
    return model ? model->rows() * model->cols() : 0;
}
}  // namespace

PrismaAnimation* PrismaAnimation::start(std::vector<DeletedInfo> targets, RemoveFn removeFn,
                                        std::function<void()> callback, platform::DisplayObject* prism) {
    ILevelHost* host = ILevelHost::current();
    platform::DisplayObjectContainer* screen = host ? host->levelScreen() : nullptr;
    if (!screen || !IFieldPanel::instance()) {
        // Nothing to draw on: the targets go at once, in the order the lightning
        // would take.
        BoardTally::prismTargets(targets, IFieldPanel::instance() ? boardCellCount() : INT_MAX);
        // The removals run before the callback here too, so the caller sees the same sequence as
        // with bolts.
        for (const DeletedInfo& t : targets)
            if (removeFn) removeFn(t);
        if (callback) callback();
        return nullptr;
    }
    auto* chain = screen->addChild(std::make_unique<PrismaAnimation>(std::move(targets), std::move(removeFn),
                                                                     std::move(callback), prism));
    // begin() may reach finish() straight away, for instance with no targets, and the chain may
    // then be freed; the watch tells this without touching it.
    const auto alive = chain->lifeWatch();
    chain->begin();
    return alive.expired() ? nullptr : chain;
}

PrismaAnimation::PrismaAnimation(std::vector<DeletedInfo> targets, RemoveFn removeFn,
                                 std::function<void()> callback, platform::DisplayObject* prism)
    : _focusedCells(std::move(targets)),
      _activePrism(prism),
      _removeFn(std::move(removeFn)),
      _callback(std::move(callback)) {
    setTouchable(false);
}

PrismaAnimation::~PrismaAnimation() {
    dispose();
}

void PrismaAnimation::begin() {
    BoardTally::prismTargets(_focusedCells, boardCellCount());
    if (_focusedCells.empty()) return finish();
    // Decided once, before a target is taken out: a longer chain also comes down to one target but
    // must keep its long bolts.
    _single = _focusedCells.size() == 1 && !_activePrism;
    auto clip = Atlases::getClip(CLIP, _single ? SINGLE_FPS : CHAIN_FPS);
    if (clip && platform::Juggler::global()) {
        clip->setLoop(false);
        const float w = clip->texture().width(), h = clip->texture().height();
        // A chain bolt hangs from the middle of its top edge, so stretching and turning it leave
        // that end on the source. The single bolt turns about its own centre.
        clip->setPivot(w / 2, _single ? h / 2 : 0);
        _mcLigtning = addChild(std::move(clip));
        _boltDone =
            _mcLigtning->on(platform::Event::COMPLETE, [this](const platform::Event&) { onBoltEnd(); });
    }
    const auto alive = lifeWatch();
    if (_single) return single();
    if (platform::DisplayObject* prism = _activePrism.get()) {
        _source = prism->localToGlobal({float(Dimansion::propValue(50)), float(Dimansion::propValue(50))});
    } else {
        // Without a prism the first target serves as the source and goes without a bolt of its
        // own: for A, B, C, A is removed at once, then bolts run from A to B and from B to C. The
        // one-target case has already gone to single(), so strike() still finds a target.
        const DeletedInfo first = _focusedCells.front();
        _focusedCells.erase(_focusedCells.begin());
        _source = centreOf(first.idCell);
        // A local copy is called because disposing of the chain during the removal clears
        // _removeFn.
        if (auto fn = _removeFn) fn(first);
        if (alive.expired()) return;
    }
    strike();
}

void PrismaAnimation::single() {
    const DeletedInfo target = _focusedCells.front();
    _focusedCells.clear();
    if (_mcLigtning) {
        const auto centre = centreOf(target.idCell);
        const platform::Point at = centre ? globalToLocal(*centre) : platform::Point{};
        _mcLigtning->setVisible(centre.has_value());
        _mcLigtning->setPosition(at.x, at.y);
        const float h = _mcLigtning->texture().height();
        // The height is scaled to a fixed length: a texture 200 high with a wanted length of 50
        // gets 0.25.
        if (h > 0) _mcLigtning->setScaleY(float(Dimansion::propValue(SINGLE_BOLT_LENGTH)) / h);
        // Across the cell: a quarter turn anticlockwise.
        _mcLigtning->setRotation(-std::numbers::pi_v<float> / 2);
    }
    const auto alive = lifeWatch();
    runBolt(SINGLE_FPS);
    if (alive.expired()) return;
    if (auto fn = _removeFn) fn(target);
}

void PrismaAnimation::strike() {
    const DeletedInfo target = _focusedCells.front();
    const std::string sound = "Lightning" + std::to_string(_counter);
    // The number cycles 1, 2, 3, 1, so neighbouring bolts use different sounds.
    _counter = _counter % 3 + 1;
    Sounds::stopSound(sound);
    Sounds::playEffect(sound, true);
    if (_mcLigtning) {
        const auto to = centreOf(target.idCell);
        // With either end unknown the bolt is hidden but still run, so its end event keeps the
        // chain going.
        _mcLigtning->setVisible(_source && to);
        if (_source && to) {
            const platform::Point s = globalToLocal(*_source), t = globalToLocal(*to);
            const float h = _mcLigtning->texture().height();
            _mcLigtning->setPosition(s.x, s.y);
            // Stretches the clip to the distance between the ends: 300 apart with a texture 200
            // high gives 1.5.
            _mcLigtning->setScaleY(h > 0 ? std::hypot(t.x - s.x, t.y - s.y) / h : 0);
            // At rotation 0 the clip points down. For a target straight below the source, atan2
            // gives about -1.57 and the sum is 0; for one to the right it gives 3.14, and 4.71 is
            // a quarter turn anticlockwise.
            _mcLigtning->setRotation(std::atan2(s.y - t.y, s.x - t.x) + 1.57f);
        }
    }
    const auto alive = lifeWatch();
    // The bolt is started before the removal, since the removal may end the chain and nothing may
    // be touched after it.
    runBolt(CHAIN_FPS);
    if (alive.expired()) return;
    if (auto fn = _removeFn) fn(target);
}

void PrismaAnimation::runBolt(float fps) {
    if (_mcLigtning) {
        _mcLigtning->stop();
        _mcLigtning->play();
        // onBoltEnd takes the clip off the clock after each bolt, so it has to be added again
        // here.
        if (platform::Juggler* clock = platform::Juggler::global()) clock->add(*_mcLigtning);
        return;
    }
    // 8 frames last 0.16 s at 50 frames a second and about 0.33 s at 24.
    _timer = platform::Clocks::global().delayedCall(double(NOMINAL_BOLT_FRAMES) / double(fps),
                                                    guard([this] { onBoltEnd(); }));
}

void PrismaAnimation::onBoltEnd() {
    if (_mcLigtning)
        if (platform::Juggler* clock = platform::Juggler::global()) clock->remove(_mcLigtning);
    if (_single || _focusedCells.empty()) return finish();
    // The source is read before the struck target leaves the list. If its cell has no view now,
    // the next bolt is hidden.
    _source = centreOf(_focusedCells.front().idCell);
    _focusedCells.erase(_focusedCells.begin());
    if (_focusedCells.empty()) return finish();
    strike();
}

void PrismaAnimation::finish() {
    // The callback is moved out first because destroy() clears the member and may free the chain;
    // it is called last, from the local copy.
    auto callback = std::move(_callback);
    _callback = nullptr;
    destroy();
    if (callback) callback();
}

void PrismaAnimation::destroy() {
    dispose();
}

std::optional<platform::Point> PrismaAnimation::centreOf(int idCell) const {
    IFieldPanel* board = IFieldPanel::instance();
    platform::DisplayObject* cell = board ? board->getCellById(idCell) : nullptr;
    if (!cell) return std::nullopt;
    return cell->localToGlobal({float(Dimansion::propValue(50)), float(Dimansion::propValue(50))});
}

void PrismaAnimation::onDispose() {
    _timer.cancel();
    _boltDone.reset();
    // The clip leaves the clock while the pointer is still known; finish() and destroy() both come
    // through here.
    if (_mcLigtning)
        if (platform::Juggler* clock = platform::Juggler::global()) clock->remove(_mcLigtning);
    _mcLigtning = nullptr;
    _removeFn = nullptr;
    _callback = nullptr;
    platform::DisplayObjectContainer::onDispose();
}
