/*
 * Keeps a piece record's place, code, lives and fuse in step with its listeners. Methods that send
 * an event write the fields first, so a listener reading the record finds the new state. addNew
 * and setCellCoords change the record silently. A record appended for a new piece passes through
 * addNew, then create or putOn puts it on the board.
 */
#include "logicGame/data/elements/SpeckData.h"

#include "logicGame/StaticData.h"
#include "logicGame/data/elements/DeletedInfo.h"
#include "logicGame/data/helpers/BarrelHelper.h"
#include "logicGame/data/helpers/ChestHelper.h"

void SpeckData::intiDispatcher() {
    _dispatcher = std::make_unique<Dispatcher>();
}

void SpeckData::destroyDispatcher() {
    _dispatcher.reset();
}

SpeckData::SpeckData(int id, int code, int row, int column) : type(code), cI(row), cJ(column), _id(id) {
    initLivesAndFuse();
}

void SpeckData::initLivesAndFuse() {
    lives = StaticData::isKind(type) == StaticData::SPEAK_KIND_CHEST ? 3 : 1;
    initFuse();
}

void SpeckData::initFuse() {
    _gameCounter =
        StaticData::isKind(type) == StaticData::SPEAK_KIND_BARREL ? BarrelHelper::getBarrelCounter() : -1;
    _isNewForCounter = true;
}

void SpeckData::send(SpeckEvent::Change change, const DeletedInfo* info, int ci, int cj) const {
    if (!_dispatcher) return;
    _dispatcher->dispatch(_id, SpeckEvent{_id, change, ci, cj, info});
}

void SpeckData::setGameCounter(int value) {
    // With a fuse of 5, a first call with 4 leaves 5 and only clears the mark; a second call with
    // 4 stores 4.
    if (_isNewForCounter) {
        _isNewForCounter = false;
    } else {
        _gameCounter = value;
    }
    send(SpeckEvent::Change::GameCounter);
}

void SpeckData::create(int row, int column, int code) {
    cI = row;
    cJ = column;
    type = code;
    // Has to follow the write of type, since lives and fuse are derived from the code.
    initLivesAndFuse();
    empty = false;
    canTake = false;
    send(SpeckEvent::Change::Create);
}

void SpeckData::addNew() {
    empty = true;
    canTake = true;
}

void SpeckData::putOn(int row, int column) {
    cI = row;
    cJ = column;
    empty = false;
    canTake = false;
    send(SpeckEvent::Change::Place);
}

void SpeckData::changePlace(int row, int column) {
    cI = row;
    cJ = column;
    send(SpeckEvent::Change::Place);
}

void SpeckData::setCellCoords(int row, int column) {
    cI = row;
    cJ = column;
}

void SpeckData::back() {
    send(SpeckEvent::Change::Back);
}

void SpeckData::removeLife() {
    --lives;
    send(SpeckEvent::Change::Life);
}

void SpeckData::convertGem() {
    send(SpeckEvent::Change::ConvertGem);
}

void SpeckData::convertBox() {
    initFuse();
    send(SpeckEvent::Change::ConvertBox);
}

void SpeckData::conversion(const DeletedInfo& info) {
    type = info.type;
    empty = false;
    send(SpeckEvent::Change::Conversion, &info);
}

void SpeckData::remixType(int code) {
    type = code;
    send(SpeckEvent::Change::RemixType);
}

void SpeckData::remove() {
    cI = -1;
    cJ = -1;
    empty = true;
    send(SpeckEvent::Change::Remove);
}

void SpeckData::deleteSpeck(const DeletedInfo& info) {
    // The cell is saved before it is cleared, so the Delete event still carries where the piece
    // stood; remove() sends -1, -1 instead.
    const int ci = cI;
    const int cj = cJ;
    cI = -1;
    cJ = -1;
    empty = true;
    // Chests are counted down here and not in remove(), which leaves that count as it is.
    if (StaticData::isKind(type) == StaticData::SPEAK_KIND_CHEST) ChestHelper::deleteOneChest();
    send(SpeckEvent::Change::Delete, &info, ci, cj);
}
