/*
 * Makes the piece codes of a play and keeps them in one row-major grid. The constructor sizes the
 * grids and lays out the colour groups; generateMap then draws the weights and row offsets, places
 * the fixed pieces and fills the cells still waiting. A new piece usually takes its colour from
 * idColorMinGenerateValue and its kind from chooseQuotaCode, and setSpeck writes it. The colour
 * counts in the groups steer later choices, so each generated colour has to be counted once,
 * either here or by the caller. The kind quotas live in the static helpers, outside this object.
 */
#include "logicGame/data/businessLogic/GenerateLevels.h"

#include <algorithm>
#include <limits>

#include "AppLog.h"
#include "logicGame/StaticData.h"
#include "logicGame/data/helpers/BarrelHelper.h"
#include "logicGame/data/helpers/BoxHelper.h"
#include "logicGame/data/helpers/ChestHelper.h"
#include "logicGame/data/helpers/GemHelper.h"
#include "logicGame/data/helpers/SandstoneHelper.h"
#include "logicGame/data/helpers/TrolleyHelper.h"
#include "platform/core/Random.h"

namespace {
constexpr int MAX_COLOURS = static_cast<int>(StaticData::SPEAKS_LIST_TYPE.size());

// The quota that counts the pieces of a kind in and out. A chest closes the gate when it is
// placed and is counted off nowhere.
struct KindQuota {
    int kind;
    void (*placed)();
    void (*left)();
};
constexpr KindQuota KIND_QUOTAS[] = {
    {StaticData::SPEAK_KIND_CHEST, ChestHelper::addChest, nullptr},
    {StaticData::SPEAK_KIND_BARREL, BarrelHelper::addBarrel, BarrelHelper::removeBarrel},
    {StaticData::SPEAK_KIND_TROLLEY, TrolleyHelper::addTrolley, TrolleyHelper::removeTrolley},
    {StaticData::SPEAK_KIND_GEM, GemHelper::addGem, GemHelper::removeGem},
    {StaticData::SPEAK_KIND_SANDSTONE, SandstoneHelper::addSand, SandstoneHelper::removeSand},
    {StaticData::SPEAK_KIND_PLASTICBOX, BoxHelper::addBox, BoxHelper::removeBox},
};

const KindQuota* quotaOfKind(int kind) {
    // Plain pieces are by far the most written: they have no quota.
    if (kind == StaticData::SPEAK_KIND_NORMAL) return nullptr;
    for (const KindQuota& q : KIND_QUOTAS)
        if (q.kind == kind) return &q;
    return nullptr;
}

// A fixed start code that names a kind without its colour: the generator gives it one.
bool isColourlessKind(int code) {
    // The colour is the last decimal digit, so adding 1 to 6 to such a code cannot carry into the
    // kind. The prism is excepted so that generateMap writes it unchanged.
    return code % 10 == 0 && code != StaticData::SPEAK_KIND_PRISM;
}
}  // namespace

GenerateLevels::GenerateLevels(int countColors, std::vector<int> seed,
                               const std::vector<std::vector<int>>& liveCells)
    : _countColors(std::clamp(countColors, 1, MAX_COLOURS)), _randomSeedComplexity(std::move(seed)) {
    if (_countColors != countColors)
        AppLog::tr("[GenerateLevels] number of colours", countColors, "is out of 1 to 6, using",
                   _countColors);
    if (_randomSeedComplexity.empty())
        AppLog::tr("[GenerateLevels] the level has no seed pool: every colour weighs 0");
    _rows = static_cast<int>(liveCells.size());
    // Rows may differ in length: the longest sets the column count. With rows of 9 and 7 cells the
    // grid has 9 columns, and the last two cells of the short row keep the 0 set below, which
    // makes them dead.
    for (const auto& row : liveCells) _cols = std::max(_cols, static_cast<int>(row.size()));
    const size_t cells = static_cast<size_t>(_rows) * static_cast<size_t>(_cols);
    _mapLiveCells.assign(cells, 0);
    for (int i = 0; i < _rows; ++i)
        for (int j = 0; j < static_cast<int>(liveCells[i].size()); ++j)
            _mapLiveCells[index(i, j)] = liveCells[i][j] != EMPTY_CELL_TILEMAP ? 1 : 0;
    _mapSpeck.assign(cells, CELL_WAIT_SPECK);
    // This order is relied on: groupFor and idColorMinGenerateValue index a level colour directly
    // as colour - 1, so nothing may be put in front of these groups.
    for (int colour = 1; colour <= _countColors; ++colour) _listInfoSpeckMap.emplace_back(colour);
    for (int colour : StaticData::SPEAKS_LIST_TYPE_WARM) _listInfoSpeckMap.emplace_back(colour);
    _listRandomValuesRow.assign(static_cast<size_t>(_rows) * _countColors, 0);
}

// The reference lasts only until a call that adds a group, because growing the vector may move its
// elements. Do not hold it across another groupFor or incSpeckNewColors.
ColorGroupData& GenerateLevels::groupFor(int colour) {
    if (colour >= 1 && colour <= _countColors) return _listInfoSpeckMap[colour - 1];
    for (size_t k = _countColors; k < _listInfoSpeckMap.size(); ++k)
        if (_listInfoSpeckMap[k].id == colour) return _listInfoSpeckMap[k];
    // A fixed piece or a scripted drop of a colour the level does not use counts in a group of its
    // own, which the colour choice never reads.
    return _listInfoSpeckMap.emplace_back(colour);
}

const ColorGroupData* GenerateLevels::group(int colour) const {
    for (const auto& g : _listInfoSpeckMap)
        if (g.id == colour) return &g;
    return nullptr;
}

// Offsets lie row after row: with 5 colours, row 2 and colour 3 give 2 * 5 + 2 = 12. A row or
// colour out of range adds nothing to a score.
int GenerateLevels::rowOffset(int row, int colour) const {
    if (row < 0 || row >= _rows || colour < 1 || colour > _countColors) return 0;
    return _listRandomValuesRow[static_cast<size_t>(row) * _countColors + (colour - 1)];
}

// A value listed twice in the pool is drawn about twice as often. The clamp holds the index within
// the pool whatever nextInt returns.
int GenerateLevels::drawFromPool() const {
    if (_randomSeedComplexity.empty()) return 0;
    const int n = static_cast<int>(_randomSeedComplexity.size());
    return _randomSeedComplexity[std::clamp(platform::Random::nextInt(n), 0, n - 1)];
}

const std::vector<int>& GenerateLevels::generateMap(const std::vector<std::vector<int>>& fixedMap) {
    for (int colour : StaticData::SPEAKS_LIST_TYPE_WARM) groupFor(colour).clear();
    for (int colour = 1; colour <= _countColors; ++colour) {
        auto& g = groupFor(colour);
        g.clear();
        g.defaultValue = drawFromPool();
    }
    // Each row gets its own offset per colour, so the same weights and counts can favour different
    // colours in different rows.
    for (int i = 0; i < _rows; ++i)
        for (int colour = 1; colour <= _countColors; ++colour)
            _listRandomValuesRow[static_cast<size_t>(i) * _countColors + (colour - 1)] = drawFromPool();

    // A fixed map smaller than the board is accepted: the cells it does not reach get generated
    // pieces.
    auto fixedAt = [&](int i, int j) {
        if (i >= static_cast<int>(fixedMap.size()) || j >= static_cast<int>(fixedMap[i].size()))
            return StaticData::START_SPECK_RANDOM;
        return fixedMap[i][j];
    };
    // Fixed pieces go in before any random one, so that the random choices see them as neighbours
    // and count their colours. A fixed piece without a colour avoids runs only with pieces already
    // written, those below it or to its right in the same row.
    for (int i = _rows - 1; i >= 0; --i) {
        for (int j = _cols - 1; j >= 0; --j) {
            const int fixed = fixedAt(i, j);
            if (fixed <= 0) continue;
            if (!isLiveCell(i, j)) {
                // A fixed piece on a cell that holds none would be a piece without a record.
                setSpeck(i, j, CELL_CAN_NOT_TAKE_SPECK);
            } else if (isColourlessKind(fixed)) {
                const int colour = idColorMinGenerateValue(i, j);
                setSpeck(i, j, fixed + colour);
                incSpeckNewColors(colour);
            } else {
                setSpeck(i, j, fixed);
                incSpeckNewColors(StaticData::isColor(fixed));
            }
        }
    }
    // A cell marked to start empty is passed over and stays waiting. The test for CELL_WAIT_SPECK
    // keeps this pass from overwriting the fixed pieces.
    for (int i = _rows - 1; i >= 0; --i)
        for (int j = _cols - 1; j >= 0; --j)
            if (fixedAt(i, j) != StaticData::START_SPECK_EMPTY && getSpeck(i, j) == CELL_WAIT_SPECK)
                generateCellInit(i, j);
    return _mapSpeck;
}

void GenerateLevels::generateCellInit(int i, int j) {
    if (!isLiveCell(i, j)) {
        setSpeck(i, j, CELL_CAN_NOT_TAKE_SPECK);
        return;
    }
    // The colour is read back from the code written, not from the colour chosen, because a quota
    // may have turned the piece into sandstone, which drops the colour.
    incSpeckNewColors(StaticData::isColor(generateCell(i, j)));
}

// There is no bounds check here; the caller must have tested the cell with inside.
int GenerateLevels::colourAt(int i, int j) const {
    return StaticData::isColor(_mapSpeck[index(i, j)]);
}

// Tells whether the colour would make a line of three or more at the cell. The cell itself counts
// as 1 and its own code is not read, so it may still be waiting. Up to two neighbours on each side
// are added, so one match on the left and one on the right give 1 + 1 + 1 = 3. Kinds are ignored:
// only colours are compared.
bool GenerateLevels::isCombination(int colour, int i, int j) const {
    auto run = [&](int di, int dj) {
        int n = 0;
        for (int step = 1; step <= 2; ++step) {
            const int r = i + di * step;
            const int c = j + dj * step;
            if (!inside(r, c) || colourAt(r, c) != colour) break;
            ++n;
        }
        return n;
    };
    return 1 + run(-1, 0) + run(1, 0) >= 3 || 1 + run(0, -1) + run(0, 1) >= 3;
}

// Takes the lowest score, and the lower colour number on a tie. With weights 3, 1, 2, counts 0, 1,
// 0 and no offsets, the scores are 3, 2, 2 and colour 2 wins. If it would complete a line, its bit
// is set in excluded and the next pass gives colour 3. Counting the pieces raises a colour's
// score, which evens out the colours over time.
int GenerateLevels::idColorMinGenerateValue(int i, int j) {
    uint32_t excluded = 0;
    const bool rowKnown = i >= 0 && i < _rows;
    // The loop ends because each pass either returns or excludes one more colour.
    for (;;) {
        int best = -1;
        int bestScore = std::numeric_limits<int>::max();
        for (int colour = 1; colour <= _countColors; ++colour) {
            if (excluded & (1u << colour)) continue;
            const auto& g = _listInfoSpeckMap[colour - 1];
            const int score = g.defaultValue + g.count + (rowKnown ? rowOffset(i, colour) : 0);
            if (score < bestScore) {
                bestScore = score;
                best = colour;
            }
        }
        // Every colour would complete a line here, so one is taken at random and the line is
        // accepted.
        if (best == -1) return 1 + std::clamp(platform::Random::nextInt(_countColors), 0, _countColors - 1);
        if (!inside(i, j) || !isCombination(best, i, j)) return best;
        excluded |= 1u << best;
    }
}

// The order of the tests is the priority: when both a chest and a gem are allowed, the chest is
// made. Asking changes no quota; the piece is counted when setSpeck writes the code.
int GenerateLevels::chooseQuotaCode(int colour) const {
    if (ChestHelper::canAddChest()) return colour + StaticData::SPEAK_KIND_CHEST;
    if (BarrelHelper::canAddBarrel()) return colour + StaticData::SPEAK_KIND_BARREL;
    if (GemHelper::canAddGem()) return colour + StaticData::SPEAK_KIND_GEM;
    if (SandstoneHelper::canAddSand()) return StaticData::SPEAK_KIND_SANDSTONE;
    if (BoxHelper::canAddBox()) return colour + StaticData::SPEAK_KIND_PLASTICBOX;
    return colour;
}

int GenerateLevels::generateCell(int i, int j) {
    if (!isLiveCell(i, j)) return getSpeck(i, j);
    const int code = chooseQuotaCode(idColorMinGenerateValue(i, j));
    setSpeck(i, j, code);
    return code;
}

int GenerateLevels::generateTrolly(int i, int j) {
    if (!isLiveCell(i, j)) return getSpeck(i, j);
    // When no trolley is allowed the cell gets an ordinary new piece, for which the other quotas
    // are asked.
    if (!TrolleyHelper::canAddTrolley()) return generateCell(i, j);
    setSpeck(i, j, StaticData::SPEAK_KIND_TROLLEY);
    return StaticData::SPEAK_KIND_TROLLEY;
}

std::optional<int> GenerateLevels::generateStaticCell(int i, int j,
                                                      std::vector<LevelInfoData::DownSpeck>& drops) {
    if (!isLiveCell(i, j)) return std::nullopt;
    auto it = std::find_if(drops.begin(), drops.end(),
                           [&](const LevelInfoData::DownSpeck& d) { return d.i == i && d.j == j; });
    if (it == drops.end()) return std::nullopt;
    // The code is copied first because erase invalidates the iterator. Neither the quotas'
    // permission nor the line test is asked, and the colour is not counted here. A second drop
    // listed for the same cell stays for a later call.
    const int code = it->code;
    drops.erase(it);
    setSpeck(i, j, code);
    return code;
}

int GenerateLevels::generateColorSimpleCell(int i, int j) {
    if (!isLiveCell(i, j)) return getSpeck(i, j);
    const int colour = idColorMinGenerateValue(i, j);
    setSpeck(i, j, colour);
    // Unlike generateCell, this counts the colour itself, so a caller that counted it too would
    // count it twice.
    incSpeckNewColors(colour);
    return colour;
}

// The order matters: checkRemoveSpecks reads the old code from the grid and checkAddSpecks the new
// one, so the write must stand between them.
void GenerateLevels::setSpeck(int i, int j, int code) {
    if (!inside(i, j)) return;
    checkRemoveSpecks(i, j);
    _mapSpeck[index(i, j)] = code;
    checkAddSpecks(i, j);
}

// A swap leaves the same kinds on the board, so going through setSpeck would only count pieces off
// and on again.
void GenerateLevels::replaceSpeck(int i1, int j1, int i2, int j2) {
    if (!inside(i1, j1) || !inside(i2, j2)) return;
    std::swap(_mapSpeck[index(i1, j1)], _mapSpeck[index(i2, j2)]);
}

// Only the live flag changes. The code in the grid stays, and the generate calls leave it alone
// while the cell is dead.
void GenerateLevels::setCellStop(int i, int j, bool stopped) {
    if (inside(i, j)) _mapLiveCells[index(i, j)] = stopped ? 0 : 1;
}

void GenerateLevels::incSpeckNewColors(int colour) {
    groupFor(colour).inc();
}

void GenerateLevels::checkAddSpecks(int i, int j) {
    if (const KindQuota* q = quotaOfKind(StaticData::isKind(getSpeck(i, j)))) q->placed();
}

void GenerateLevels::checkRemoveSpecks(int i, int j) {
    const KindQuota* q = quotaOfKind(StaticData::isKind(getSpeck(i, j)));
    if (q && q->left) q->left();
}

void GenerateLevels::destroy() {
    for (auto& g : _listInfoSpeckMap) g.clear();
    _mapSpeck.clear();
    _mapLiveCells.clear();
    _listRandomValuesRow.clear();
    _randomSeedComplexity.clear();
    // With no rows or columns, inside refuses every cell, so later reads and writes by cell do not
    // touch the emptied grids.
    _rows = 0;
    _cols = 0;
}
