#include "logicGame/data/GameData.h"

// Layers that spread over the board at the end of a turn, and the release of blocked cells.

void GameData::generateElements() {}

bool GameData::propGenerate(int i, int j, int code) {
    return false;
}

bool GameData::generateTileNearTile(std::span<const Offset> offsets, int code) {
    return false;
}

void GameData::unblockSomeCells() {
    for (int i = 0; i < _rows; ++i)
        for (int j = 0; j < _cols; ++j) info(i, j).blocked = false;
}
