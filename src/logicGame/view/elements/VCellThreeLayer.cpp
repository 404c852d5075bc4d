/*
 * Shows the third layer of one cell and keeps its touch state in step with the cell. Each event
 * ends in updateTouchable, since a change of the layer can change whether a booster may be used
 * there.
 */
#include "logicGame/view/elements/VCellThreeLayer.h"

#include "logicGame/data/elements/CellData.h"
#include "logicGame/data/helpers/BoardTally.h"
#include "logicGame/event/CellEvent.h"
#include "managers/Sounds.h"
#include "platform/display/MovieClip.h"

VCellThreeLayer::VCellThreeLayer(int id, CellData& cell) : CellLayerBase(id, cell) {
    changeType();
    updateTouchable();
}

int VCellThreeLayer::getLayerType() const {
    return BoardTally::shownLayer(BoardTally::LayerView::Third, cellData());
}

std::unique_ptr<platform::MovieClip> VCellThreeLayer::getDestroyAnimation(int code) const {
    return breakClip(code);
}

void VCellThreeLayer::playDestroySound(int code) {
    playGoesSound(code);
}

void VCellThreeLayer::updateTouchable() {
    // The two states are opposites: a cell open to a booster lets touches through.
    setTouchable(!cellData().isAvailableForBooster());
}

void VCellThreeLayer::onUpdate(const CellEvent& e) {
    if (e.change == CellEvent::Change::ExplodeCell &&
        BoardTally::countsBrokenLayer(BoardTally::LayerView::Third, e.explodeCell))
        updateExplodeCounters(e.explodeCell);
    destroyPrevState();
    if (e.change == CellEvent::Change::SetNewCellType) {
        // Asked after destroyPrevState, so that type() is the arriving layer; an empty name means
        // that it arrives silently.
        const auto sound = arrivesSound(type());
        if (!sound.empty()) Sounds::playEffect(sound);
    }
    updateTouchable();
}
