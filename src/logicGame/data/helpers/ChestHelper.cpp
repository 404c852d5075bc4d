/*
 * Decides whether a chest may enter the board and draws its prize, both from the chance list of
 * the current level. With no current level there is no list, so no chest is available.
 */
#include "logicGame/data/helpers/ChestHelper.h"

#include "logicGame/data/businessLogic/ISecondaryTaskPanel.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "utils/ArrayHelper.h"

namespace {
const nlohmann::json* randomChest() {
    const auto& level = LevelInfoData::instance();
    return level ? level->randomChest() : nullptr;
}
}  // namespace

bool ChestHelper::canAddChest() {
    return _canAdd && chestAvailable() && _panel && _panel->isRefreshView();
}

bool ChestHelper::chestAvailable() {
    const auto* chances = randomChest();
    return chances && !chances->empty();
}

int ChestHelper::getChestAward() {
    return ArrayHelper::getIdxFrom100Percents(randomChest());
}

// The panel pointer is left as it is; only the gate and the count return to their start values.
void ChestHelper::destroy() {
    _canAdd = false;
    _chestCounter = 0;
}
