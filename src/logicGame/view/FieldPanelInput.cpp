// The input side of the board view: touches on the game layer become a selected cell, a request to
// swap two neighbouring pieces, or the target of the aimed booster.
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "AppLog.h"
#include "Dimansion.h"
#include "logicGame/StaticData.h"
#include "logicGame/view/FieldPanel.h"
#include "logicGame/view/ILevelHost.h"
#include "logicGame/view/elements/BoosterCursor.h"
#include "logicGame/view/elements/VSpeck.h"
#include "managers/Sounds.h"
#include "platform/input/TouchEvent.h"

namespace {

bool aimsAtACell(int boosterId) {
    return boosterId == StaticData::BOOSTER_ID_HAMSTER || boosterId == StaticData::BOOSTER_ID_CAT;
}

}  // namespace

void FieldPanel::onTouch(const platform::TouchEvent& e) {
    if (!_inputActive || _destroyed) return;
    const platform::Touch* touch = e.getTouch(_layerGame);
    if (!touch) return;
    const platform::Point p = touch->location(_layerGame);
    if (touch->phase == platform::TouchPhase::Began) {
        // The same press delivered twice is handled once.
        if (_prevTimeStamp && *_prevTimeStamp == touch->timestamp) return;
        _prevTimeStamp = touch->timestamp;
        if (_currentCellsClick == -1 || _currentBooster != -1) return selectCell(p);
        const int cell = findCells(p);
        if (cell == _currentCellsClick) return clearPosition();
        if (cell == -1) return;
        if (!isNeighborCell(_currentCellsClick, cell)) return setCurrentCellsClick(cell);
        return doExchange(p);
    }
    if (touch->phase == platform::TouchPhase::Moved && _currentCellsClick != -1 && _currentBooster == -1) {
        const VCellFirstLayer* selected = getCellById(_currentCellsClick);
        if (selected && leftCell(*selected, *touch)) doExchange(p);
    }
}

void FieldPanel::selectCell(platform::Point p) {
    // A tap on no cell keeps the selection as it is.
    const int cell = findCells(p);
    if (cell != -1) setCurrentCellsClick(cell);
}

bool FieldPanel::leftCell(const VCellFirstLayer& cell, const platform::Touch& touch) const {
    // The cell's whole square counts, not only what it draws: a plain cell draws nothing of its own,
    // and the smallest tremble of a finger on it must not swap.
    const platform::Point local = cell.globalToLocal({touch.globalX, touch.globalY});
    const platform::Rect square{0, 0, float(Dimansion::cellWidth()), float(Dimansion::cellHeight())};
    return !square.contains(local);
}

int FieldPanel::findCells(platform::Point p) const {
    const float w = float(Dimansion::cellWidth()), h = float(Dimansion::cellHeight());
    for (const VCellFirstLayer* v : _listCells)
        if (v && v->x() < p.x && p.x < v->x() + w && v->y() < p.y && p.y < v->y() + h) return v->idCell();
    return -1;
}

bool FieldPanel::isNeighborCell(int a, int b) {
    const VCellFirstLayer* va = getCellById(a);
    const VCellFirstLayer* vb = getCellById(b);
    if (!va || !vb) return false;
    const int di = std::abs(va->ci() - vb->ci()), dj = std::abs(va->cj() - vb->cj());
    return (di == 0 && dj == 1) || (di == 1 && dj == 0);
}

VCellFirstLayer* FieldPanel::getDirectionPoint(const VCellFirstLayer& from, platform::Point p) {
    const std::optional<Centre> centre = takeNeedCoordinates(from.ci(), from.cj());
    if (!centre) return nullptr;
    // The direction from the point to the centre, y growing downward, in whole degrees toward zero.
    const int a =
        int(std::trunc(std::atan2(double(centre->y) - double(p.y), double(centre->x) - double(p.x)) * 180.0 /
                       std::numbers::pi));
    int di = 0, dj = 0;
    if (a > -45 && a <= 45)
        dj = -1;  // the point lies left of the centre
    else if (a > 45 && a <= 135)
        di = -1;  // above
    else if (a > -135 && a <= -45)
        di = 1;  // below
    else
        dj = 1;  // right
    return getCellByCoords(from.ci() + di, from.cj() + dj);
}

void FieldPanel::doExchange(platform::Point p) {
    VCellFirstLayer* from = getCellById(_currentCellsClick);
    if (!from) return;
    // Toward the board's edge nothing happens: the selection stays for the rest of the drag.
    if (VCellFirstLayer* to = getDirectionPoint(*from, p)) replace(*from, *to);
}

void FieldPanel::replace(VCellFirstLayer& a, VCellFirstLayer& b) {
    ILevelHost* level = ILevelHost::current();
    if (a.stopper() || b.stopper() || (level && !level->isObjectsReady(a, b)) || a.idSpeck() == -1 ||
        b.idSpeck() == -1)
        return clearPosition();
    // The pieces set off before the model has judged the swap; a refused swap sends them back.
    const std::optional<Centre> ca = takeNeedCoordinates(a.ci(), a.cj());
    const std::optional<Centre> cb = takeNeedCoordinates(b.ci(), b.cj());
    if (ca && cb) {
        if (VSpeck* pa = getSpeckById(a.idSpeck())) pa->attemptRearrange(int(cb->x), int(cb->y), true);
        if (VSpeck* pb = getSpeckById(b.idSpeck())) pb->attemptRearrange(int(ca->x), int(ca->y));
    }
    _users.dispatch(UsersEvent::CHANGE_POSITION, UsersEvent::changePosition(a.idCell(), b.idCell()));
    clearPosition();
    // No other swap until the controller answers this one (later, on its clock, with the input on
    // or off): a second request in the meantime would be dropped, its two pieces left swapped on
    // screen over a board that never changed.
    _inputActive = false;
}

void FieldPanel::setCurrentCellsClick(int cell) {
    if (cell != -1 && !getCellById(cell)) {
        AppLog::tr("[FieldPanel] currentCellsClick :: no cell", cell);
        return;
    }
    if (VCellFirstLayer* old = getCellById(_currentCellsClick)) old->setActive(false);
    _currentCellsClick = cell;
    if (cell == -1) return;
    _users.dispatch(UsersEvent::SELECT_CELL, UsersEvent::selectCell(cell));
    // The listener may have cleared the selection meanwhile.
    if (_currentCellsClick != cell) return;
    if (VCellFirstLayer* v = getCellById(cell)) v->setActive(true);
    Sounds::playEffect(Sounds::SOUND_CHOOSE1);
}

void FieldPanel::clearPosition() {
    _inputActive = true;
    if (VCellFirstLayer* old = getCellById(_currentCellsClick)) old->setActive(false);
    _currentCellsClick = -1;
    _currentBooster = -1;
}

bool FieldPanel::isAvailableForBooster() {
    const VCellFirstLayer* cell = getCellById(_currentCellsClick);
    if (!cell) return false;
    if (_currentBooster == -1) return true;
    if (cell->idSpeck() != -1 && !cell->stopper()) {
        const VSpeck* piece = getSpeckById(cell->idSpeck());
        const SpeckData* data = _modelDataGame->speck(cell->idSpeck());
        const int code = piece ? piece->type() : data ? data->type : -1;
        return code != StaticData::SPEAK_KIND_TROLLEY && code != StaticData::SPEAK_KIND_SANDSTONE;
    }
    return _currentBooster == StaticData::BOOSTER_ID_HAMSTER && cell->cellData().isAvailableForBooster();
}

void FieldPanel::useBooster() {
    const int booster = _currentBooster;
    if (booster != StaticData::BOOSTER_ID_OLDMAN && !aimsAtACell(booster)) {
        AppLog::tr("[FieldPanel] useBooster :: no booster is aimed:", booster);
        return;
    }
    const int target = aimsAtACell(booster) ? _currentCellsClick : -1;
    const VCellFirstLayer* cell = getCellById(target);
    // A request the model would refuse would leave the turn waiting for a booster that never acts.
    if (aimsAtACell(booster) && !cell) {
        AppLog::tr("[FieldPanel] useBooster :: booster", booster, "has no cell selected");
        return;
    }
    _inputActive = false;
    BoosterCursor* cursor = BoosterCursor::instance();
    if (!cursor || !cell) return useBoosterNow(target, booster);
    cursor->removeListeners();
    cursor->moveToAndAnimate(cell->localToGlobal({0, 0}),
                             _life.guard([this, target, booster] { useBoosterNow(target, booster); }));
}

void FieldPanel::useBoosterNow(int cell, int boosterId) {
    _users.dispatch(UsersEvent::USE_BOOSTER, UsersEvent::useBooster(cell, boosterId));
    clearPosition();
    // The input comes back with the controller's wait: a swap begun before the booster acts would
    // be dropped there, its two pieces left swapped on screen.
    _inputActive = false;
}
