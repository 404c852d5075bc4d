/*
 * Returns the spawn quotas, the chest gate and count, and the rail paths to their empty state in
 * one call. The rail paths go too because TrolleyHelper hides the inherited destroy with its own.
 */
#include "logicGame/data/helpers/SpawnQuotas.h"

#include "logicGame/data/helpers/AddMovesHelper.h"
#include "logicGame/data/helpers/BarrelHelper.h"
#include "logicGame/data/helpers/BoxHelper.h"
#include "logicGame/data/helpers/ChestHelper.h"
#include "logicGame/data/helpers/GemHelper.h"
#include "logicGame/data/helpers/SandstoneHelper.h"
#include "logicGame/data/helpers/TrolleyHelper.h"

void SpawnQuotas::destroyAll() {
    TrolleyHelper::destroy();
    ChestHelper::destroy();
    GemHelper::destroy();
    SandstoneHelper::destroy();
    AddMovesHelper::destroy();
    BoxHelper::destroy();
    BarrelHelper::destroy();
}
