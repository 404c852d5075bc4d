/*
 * Picks a spawn arrow once, at construction, and centres it across the cell; other cells get an
 * empty view.
 */
#include "logicGame/view/elements/VCell4Layer.h"

#include "Dimansion.h"
#include "logicGame/data/elements/CellData.h"
#include "managers/Atlases.h"
#include "platform/display/Image.h"

VCell4Layer::VCell4Layer(int id, CellData& cell) : _id(id), _cellData(&cell) {
    // The trolley is tested first, so its arrow wins if both tests hold.
    const char* name = cell.isSpawnTrolley() ? "spawn_arrow_trolley"
                       : cell.isSpawn()      ? "spawn_arrow"
                                             : nullptr;
    if (!name) return;
    if (auto img = Atlases::getImageFromTexture(name)) {
        // Whole-number halving: a 61 wide arrow in a 100 wide cell stands at 19.
        img->setX(float((Dimansion::cellWidth() - int(img->width())) / 2));
        _img = addChild(std::move(img));
    }
}

void VCell4Layer::destroyCell() {
    _cellData->destroy();
    _img = nullptr;
    disposeChildren();
    dispose();
}
