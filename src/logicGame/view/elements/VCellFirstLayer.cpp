/*
 * Draws the first layer of one cell and follows the cell's events. On an explosion event the break
 * counters may be updated first; then the old picture gives way to the cell's current state, and
 * an arriving tile may sound. What the layer shows and which broken layers it counts are both
 * asked of BoardTally under LayerView::First.
 */
#include "logicGame/view/elements/VCellFirstLayer.h"

#include "Dimansion.h"
#include "logicGame/data/elements/CellData.h"
#include "logicGame/data/helpers/BoardTally.h"
#include "logicGame/event/CellEvent.h"
#include "managers/Atlases.h"
#include "managers/Sounds.h"
#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"

VCellFirstLayer::VCellFirstLayer(int id, CellData& cell) : CellLayerBase(id, cell) {
    changeType();
    if (auto img = Atlases::getImageFromTexture("active_cell")) {
        // Hidden until setActive, and untouchable so that the highlight takes no touches itself.
        // Without the texture _active stays null, which setActive and highlighted both allow for.
        img->setVisible(false);
        img->setTouchable(false);
        _active = addChildAt(std::move(img), 0);
    }
    // Once more, so that the layer's picture lies above the highlight.
    changeType();
    if (cell.isEmptyCell()) setVisible(false);
}

void VCellFirstLayer::setActive(bool on) {
    if (_active) _active->setVisible(on);
}

bool VCellFirstLayer::highlighted() const {
    return _active && _active->visible();
}

int VCellFirstLayer::idSpeck() const {
    return cellData().speckId;
}
bool VCellFirstLayer::stopper() const {
    return cellData().isStopper();
}
int VCellFirstLayer::ci() const {
    return cellData().coordI();
}
int VCellFirstLayer::cj() const {
    return cellData().coordJ();
}
int VCellFirstLayer::centerX() const {
    // The position is cut to whole pixels before the half cell is added, so 120.7 counts as 120.
    return int(x()) + Dimansion::propValue(50);
}
int VCellFirstLayer::centerY() const {
    return int(y()) + Dimansion::propValue(50);
}

int VCellFirstLayer::getLayerType() const {
    return BoardTally::shownLayer(BoardTally::LayerView::First, cellData());
}

std::unique_ptr<platform::MovieClip> VCellFirstLayer::getDestroyAnimation(int code) const {
    return breakClip(code);
}

void VCellFirstLayer::playDestroySound(int code) {
    playGoesSound(code);
}

void VCellFirstLayer::onUpdate(const CellEvent& e) {
    if (e.change == CellEvent::Change::ExplodeCell &&
        BoardTally::countsBrokenLayer(BoardTally::LayerView::First, e.explodeCell))
        updateExplodeCounters(e.explodeCell);
    // Read before destroyPrevState, because the sound below needs the old type to compare with the
    // new one.
    const int before = type();
    destroyPrevState();
    // Only a tile brought by a spreading layer sounds here; ice or oil on a tiled cell sound above.
    if (e.change == CellEvent::Change::SetNewCellType && type() == StaticData::CELL_TILE &&
        before != StaticData::CELL_TILE)
        Sounds::playEffect(Sounds::SOUND_TILE_IN2);
}
