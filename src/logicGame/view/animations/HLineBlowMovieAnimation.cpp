/*
 * Shows a strip's blast along a row or column: a flash at the source cell and up to two beams
 * reaching toward the ends of the line. add refuses a line already marked on the board, builds the
 * blast and then marks its lines; init makes the flash first, because the flash's end is what ends
 * the whole effect, then the beams, then the position. Disposal takes the clips off the global
 * clock and releases the marks, which live in the board's shared object.
 */
#include "logicGame/view/animations/HLineBlowMovieAnimation.h"

#include <numbers>

#include "Dimansion.h"
#include "logicGame/data/GameData.h"
#include "logicGame/view/animations/VLineBlowMovieAnimation.h"
#include "managers/Atlases.h"
#include "platform/display/Event.h"
#include "platform/display/MovieClip.h"
#include "platform/tween/Juggler.h"

HLineBlowMovieAnimation* HLineBlowMovieAnimation::add(int i, int j, bool trio, bool horizontal) {
    IFieldPanel* board = IFieldPanel::instance();
    if (!board) return nullptr;
    LineBlastMarks& marks = *board->lineBlasts();
    const int key = horizontal ? i : j;
    // Only the blast's own line is tested: after a trio on row 4 has marked rows 3, 4 and 5, a
    // second row blast on 5 starts nothing.
    if (marks.of(horizontal).contains(key)) return nullptr;
    platform::DisplayObject* source = board->getCellByCoords(i, j);
    if (!source) return nullptr;
    HLineBlowMovieAnimation* blast =
        horizontal
            ? addToBoard<HLineBlowMovieAnimation>(*source, i, j, trio, true)
            : static_cast<HLineBlowMovieAnimation*>(addToBoard<VLineBlowMovieAnimation>(*source, i, j, trio));
    // Marks are set only once a blast exists; otherwise nothing would clear them and the line
    // would stay refused.
    if (!blast) return nullptr;
    auto& line = marks.of(horizontal);
    line.insert(key);
    if (trio) line.insert({key - 1, key + 1});
    blast->_marks = board->lineBlasts();
    blast->_marked = true;
    blast->_markKey = key;
    return blast;
}

void HLineBlowMovieAnimation::remove(int key, bool trio, bool horizontal) {
    if (IFieldPanel* board = IFieldPanel::instance()) clearMarks(*board->lineBlasts(), key, trio, horizontal);
}

void HLineBlowMovieAnimation::clearMarks(LineBlastMarks& marks, int key, bool trio, bool horizontal) {
    auto& line = marks.of(horizontal);
    line.erase(key);
    if (trio) line.erase(key - 1), line.erase(key + 1);
}

HLineBlowMovieAnimation::HLineBlowMovieAnimation(platform::DisplayObject& source, int i, int j, bool trio,
                                                 bool horizontal)
    : _parentSpeck(&source), _pi(i), _pj(j), _trio(trio), _horisont(horizontal) {
    setTouchable(false);
}

HLineBlowMovieAnimation::~HLineBlowMovieAnimation() {
    releaseMarks();
}

// Runs from both onDispose and the destructor; _marked makes the second call do nothing, and the
// weak _marks covers a board whose marks have already gone.
void HLineBlowMovieAnimation::releaseMarks() {
    if (_marked)
        if (auto marks = _marks.lock()) clearMarks(*marks, _markKey, _trio, _horisont);
    _marked = false;
}

void HLineBlowMovieAnimation::init() {
    addBlow();
    if (!_blowMC) {
        // Nothing would ever end it.
        dispose();
        return;
    }
    addRightArrows();
    addLeftArrows();
    placeAtSource();
}

void HLineBlowMovieAnimation::addBlow() {
    auto clip = Atlases::getClip(_trio ? TRIO_BLOW : BLOW, Atlases::DEFAULT_CLIP_FPS);
    if (!clip) return;
    clip->setLoop(false);
    clip->setPivot(clip->texture().width() / 2, clip->texture().height() / 2);
    // It grows with the device's screen, not with design pixels.
    clip->setScale(3.0f * float(Dimansion::minSize()) / 480.0f);
    if (_trio) clip->setAlpha(TRIO_ALPHA);
    _blowMC = addChild(std::move(clip));
    _blowDone = _blowMC->on(platform::Event::COMPLETE, [this](const platform::Event&) { onBlowComplete(); });
    if (platform::Juggler* clock = platform::Juggler::global()) clock->add(*_blowMC);
    _blowMC->play();
}

void HLineBlowMovieAnimation::onBlowComplete() {
    destroyAnimation();
}

void HLineBlowMovieAnimation::addRightArrows() {
    // The beam picture hangs down from its pivot, so minus a quarter turn points it right.
    addBeam(beamReach(true), -std::numbers::pi_v<float> / 2);
}

void HLineBlowMovieAnimation::addLeftArrows() {
    addBeam(beamReach(false), std::numbers::pi_v<float> / 2);
}

// Counts the cells from the source to the farthest non-empty cell on one side; gaps between do not
// shorten it. With 9 columns, the source at 3 and column 7 the last real one, forward gives 7 - 3
// = 4; with column 1 the first real one, backward gives 3 - 1 = 2.
int HLineBlowMovieAnimation::beamReach(bool forward) const {
    IFieldPanel* board = IFieldPanel::instance();
    GameData* model = board ? board->modelDataGame() : nullptr;
    if (!model) return 0;
    const int source = _horisont ? _pj : _pi;
    const int length = _horisont ? model->cols() : model->rows();
    auto real = [&](int k) {
        const CellData* cell = _horisont ? model->getCell(_pi, k) : model->getCell(k, _pj);
        return cell && !cell->isEmptyCell();
    };
    if (forward) {
        if (source >= length - 1) return 0;
        // If the scan finds nothing beyond the source the result is zero or negative, and addBeam
        // draws nothing below 1.
        for (int k = length - 1; k >= 0; --k)
            if (real(k)) return k - source;
        return 0;
    }
    if (source <= 0) return 0;
    for (int k = 0; k < source; ++k)
        if (real(k)) return source - k;
    return 0;
}

void HLineBlowMovieAnimation::addBeam(int n, float rotation) {
    if (n < 1) return;
    auto clip = Atlases::getClip(_trio ? TRIO_BEAM : BEAM, Atlases::DEFAULT_CLIP_FPS);
    if (!clip) return;
    const float w = clip->texture().width(), h = clip->texture().height();
    // Both sizes are divisors below, so an empty texture gives no beam.
    if (w <= 0 || h <= 0) return;
    // The pivot at the middle of the top edge: the length runs from the source along the line.
    clip->setPivot(w / 2, 0);
    clip->setScaleX(float(_trio ? TRIO_BEAM_BREADTH : BEAM_BREADTH) / w);
    clip->setScaleY(float(beamLength(n)) / h);
    clip->setRotation(rotation);
    // A plain beam flickers on until the flash ends; a trio beam sweeps once and stays.
    clip->setLoop(!_trio);
    // Index 0 puts the beam under the flash, which was added first.
    platform::MovieClip* beam = addChildAt(std::move(clip), 0);
    if (platform::Juggler* clock = platform::Juggler::global()) clock->add(*beam);
    beam->play();
    _mcs.push_back(beam);
}

void HLineBlowMovieAnimation::placeAtSource() {
    platform::DisplayObject* source = _parentSpeck.get();
    if (!source || !parent()) return;
    // The source's origin goes through screen coordinates into the parent's; the offset of 50 is
    // half the 100 step between cells.
    const platform::Point at = parent()->globalToLocal(source->localToGlobal({0, 0}));
    setPosition(at.x + float(Dimansion::propValue(50)), at.y + float(Dimansion::propValue(50)));
}

void HLineBlowMovieAnimation::onDispose() {
    _blowDone.reset();
    if (platform::Juggler* clock = platform::Juggler::global()) {
        if (_blowMC) clock->remove(_blowMC);
        for (auto* beam : _mcs) clock->remove(beam);
    }
    _blowMC = nullptr;
    _mcs.clear();
    releaseMarks();
    ISpeckAnimation::onDispose();
}
