#include <algorithm>
#include <array>

#include "AppLog.h"
#include "logicGame/data/GameData.h"
#include "logicGame/manager/GameControllerMath3.h"
#include "platform/core/Random.h"

// Boosters, secondary-task awards, barrel fuses, the dynamites' second blast and the bombs that
// leftover moves turn into.

namespace {

// The pieces the old man sets off: bombs, strips, the plain prism and barrels.
bool setOffByOldMan(int code) {
    return code > 0 &&
           (GameData::isSimpleBomb(code) || SpeckCodes::kind(code) == StaticData::SPEAK_KIND_BARREL);
}

bool hasOneOfTheColours(int code) {
    const auto& colours = StaticData::SPEAKS_LIST_TYPE;
    return std::find(colours.begin(), colours.end(), SpeckCodes::color(code)) != colours.end();
}

constexpr double NEXT_BOMB_DELAY = 0.3;
constexpr std::array<int, 3> END_BOMB_KINDS = {StaticData::SPEAK_KIND_STRIP_H, StaticData::SPEAK_KIND_STRIP_V,
                                               StaticData::SPEAK_KIND_BOMB};

}  // namespace

// ---- Boosters -------------------------------------------------------------------------------------

bool GameData::applyBooster(int cellId, int boosterId) {
    // The cell comes from a touch on the board view: a booster aimed at no cell of this board is
    // refused before it costs a combination id or names a state the controller would act on.
    const bool aimed = boosterId == StaticData::BOOSTER_ID_HAMSTER || boosterId == StaticData::BOOSTER_ID_CAT;
    if (boosterId != StaticData::BOOSTER_ID_OLDMAN && !aimed) {
        AppLog::tr("[GameData] applyBooster :: unknown booster", boosterId, "refused");
        return false;
    }
    if (aimed && !getCellByNumber(cellId)) {
        AppLog::tr("[GameData] applyBooster :: booster", boosterId, "refused: cell", cellId,
                   "is not on the board");
        return false;
    }

    _countCombo = 0;
    const int combinationId = anc.nextIdCombination();
    if (boosterId == StaticData::BOOSTER_ID_HAMSTER)
        applyHamsterBooster(cellId, combinationId);
    else if (boosterId == StaticData::BOOSTER_ID_OLDMAN)
        applyOldManBooster(combinationId);
    else
        applyCatBooster(cellId, combinationId);
    dispatchState(GameControllerMath3::stUSE_BOOSTER);
    return true;
}

void GameData::applyHamsterBooster(int cellId, int combinationId) {
    const CellData* cell = getCellByNumber(cellId);
    if (!cell) return;
    const int i = cell->coordI();
    const int j = cell->coordJ();
    const int code = mapCode(i, j);
    if (isTrolley(code) || isSand(code)) return;
    // A cell without a piece is marked too, so that its layers that yield to boosters break.
    CellInfo& ci = info(i, j);
    ci.label += CellInfo::DEL_NORMAL;
    ci.idCombination = combinationId;
    ci.booster = StaticData::BOOSTER_ID_HAMSTER;
}

void GameData::applyOldManBooster(int combinationId) {
    for (int i = 0; i < _rows; ++i) {
        for (int j = 0; j < _cols; ++j) {
            if (!setOffByOldMan(mapCode(i, j))) continue;
            CellInfo& ci = info(i, j);
            ci.label += CellInfo::DEL_NORMAL;
            ci.idCombination = combinationId;
        }
    }
}

void GameData::applyCatBooster(int cellId, int combinationId) {
    const CellData* cell = getCellByNumber(cellId);
    if (!cell) return;
    CellInfo& ci = info(cell->coordI(), cell->coordJ());
    ci.idCombination = combinationId;
    ci.idBomb = -1;
    putPrismaCell(cell->coordI(), cell->coordJ());
}

bool GameData::hasBombs() const {
    for (int i = 0; i < _rows; ++i)
        for (int j = 0; j < _cols; ++j)
            if (setOffByOldMan(mapCode(i, j))) return true;
    return false;
}

// ---- Secondary-task awards and conversions --------------------------------------------------------

void GameData::applyAwardForSecondaryTask(int cellId, int awardId, bool isLast) {
    switch (awardId) {
        case StaticData::BOOSTER_ID_HAMSTER:
            if (getCellByNumber(cellId))
                applyHamsterBooster(cellId, anc.nextIdCombination());
            else
                AppLog::tr("[GameData] applyAwardForSecondaryTask :: cell", cellId, "is not on the board");
            // The cells marked before wait for this one; the step runs even when it was refused.
            if (isLast) dispatchState(GameControllerMath3::stUSE_BOOSTER);
            break;
        case StaticData::BOOSTER_ID_OLDMAN:
            updateSpeckToBomb(cellId, StaticData::SPEAK_KIND_STRIP_H);
            break;
        case StaticData::BOOSTER_ID_CAT:
            updateSpeckToBomb(cellId, StaticData::SPEAK_KIND_PRISM);
            break;
        default:
            AppLog::tr("[GameData] applyAwardForSecondaryTask :: unknown award", awardId);
            break;
    }
}

int GameData::updateSpeckToBomb(int cellId, int kind) {
    CellData* cell = getCellByNumber(cellId);
    if (!cell) {
        AppLog::tr("[GameData] updateSpeckToBomb :: cell", cellId, "is not on the board");
        return -1;
    }
    const int i = cell->coordI();
    const int j = cell->coordJ();
    const int code = mapCode(i, j);
    SpeckData* piece = speck(cell->speckId);
    if (!piece || code <= 0) {
        AppLog::tr("[GameData] updateSpeckToBomb :: id == -1");
        return -1;
    }
    const bool prism = kind == StaticData::SPEAK_KIND_PRISM;
    // A coloured kind needs a piece of one of the six colours (not a trolley, sandstone or prism).
    if (!prism && !hasOneOfTheColours(code)) {
        AppLog::tr("[GameData] updateSpeckToBomb :: piece", code, "at", i, j, "has no colour for kind", kind);
        return -1;
    }
    const int newCode = prism ? kind : kind + SpeckCodes::color(code);
    changeMaps(i, j, newCode);
    const DeletedInfo record = getPlayedOperationInfo(*cell, info(i, j), newCode, true);
    piece->conversion(record);
    return cellId;
}

GameData::CellList GameData::getAllCellsByType(int kind) {
    CellList cells;
    for (int i = 0; i < _rows; ++i) {
        for (int j = 0; j < _cols; ++j) {
            const int code = mapCode(i, j);
            if (code > 0 && SpeckCodes::kind(code) == kind) cells.push_back(&_fieldOfCells[cellIndex(i, j)]);
        }
    }
    return cells;
}

GameData::CellList GameData::getRandomNormalCells(int n) {
    CellList pool = getAllCellsByType(StaticData::SPEAK_KIND_NORMAL);
    CellList chosen;
    while (static_cast<int>(chosen.size()) < n && !pool.empty()) {
        const int size = static_cast<int>(pool.size());
        const auto at = pool.begin() + platform::Random::nextInt(size);
        chosen.push_back(*at);
        pool.erase(at);
    }
    return chosen;
}

// ---- End-of-level bombs ---------------------------------------------------------------------------

void GameData::addAndBlowBombs(int n) {
    addNextBomb(getRandomNormalCells(n));
}

void GameData::addNextBomb(CellList cells) {
    if (cells.empty()) {
        // Every special piece on the board goes off in one booster turn, the new ones and the others.
        applyOldManBooster(anc.nextIdCombination());
        dispatchState(GameControllerMath3::stUSE_BOOSTER);
        return;
    }
    const CellData* cell = cells.front();
    cells.erase(cells.begin());
    const int kind = END_BOMB_KINDS[static_cast<size_t>(
        platform::Random::nextInt(static_cast<int>(END_BOMB_KINDS.size())))];
    updateSpeckToBomb(cell->id(), kind);
    // Cells never move in memory during a play, and teardown cancels the call.
    callLater(NEXT_BOMB_DELAY, [this, rest = std::move(cells)] { addNextBomb(rest); });
}

// ---- Fuses ----------------------------------------------------------------------------------------

std::optional<MovesCounterHelper::EndGameCounter> GameData::checkEndGameCounters() {
    for (int i = 0; i < _rows; ++i) {
        for (int j = 0; j < _cols; ++j) {
            const int code = mapCode(i, j);
            if (code <= 0) continue;
            SpeckData* piece = speck(_fieldOfCells[cellIndex(i, j)].speckId);
            if (!piece) continue;
            if (piece->gameCounter() > 0) piece->setGameCounter(piece->gameCounter() - 1);
            // The first fuse out is the answer; the pieces after it are not ticked this time.
            if (piece->gameCounter() == 0) return MovesCounterHelper::EndGameCounter{code, i, j};
        }
    }
    return std::nullopt;
}

// ---- Dynamites ------------------------------------------------------------------------------------

void GameData::explodeDynamites() {
    _delPacks.reset();
    _delPacks.setNewPack(PacksSpecksToDelete::PACK_NORMAL);
    AppLog::tr("[GameData] explodeDynamites ::", _slowpokeBombs.size());

    const std::vector<SlowpokeBomb> armed = _slowpokeBombs;
    for (const SlowpokeBomb& bomb : armed) {
        // The piece may have fallen since it was armed: it goes off where it stands now.
        const SpeckData* piece = speck(bomb.speckId);
        const int i = piece ? piece->cI : -1;
        const int j = piece ? piece->cJ : -1;
        const CellData* cell = getCell(i, j);
        if (!cell || cell->speckId != bomb.speckId || !isDynamit(mapCode(i, j))) {
            AppLog::tr("[GameData] explodeDynamites :: dynamite", bomb.speckId, "is not on the board");
            continue;
        }
        CellInfo& ci = info(i, j);
        ci.color = bomb.colorExplosion;
        ci.idCombination = bomb.id;
        ci.kindRemoving = StaticData::SPEAK_KIND_DYNAMITE;
        deleteCell(i, j, true);
    }
    _slowpokeBombs.clear();
    clearMapCellInfo();
    finishCollectioning();
}
