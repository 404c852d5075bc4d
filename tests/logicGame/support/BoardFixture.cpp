/*
 * Turns a board written as text into a level record, sets the model up from it and reads the
 * model's state back as text, so tests compare strings. A grid goes through tokens and layersOf
 * into the record's tile map, which TestBoard loads before it creates the game on the resulting
 * level. On the way back each printer collects a string per cell and hands the rows to gridText,
 * which canonical also uses, so both sides of a comparison share one spacing. The remaining code
 * listens to the model's events, checks its bookkeeping or changes single cells.
 */
#include "logicGame/support/BoardFixture.h"

#include <gtest/gtest.h>

#include <sstream>

#include "logicGame/data/businessLogic/GenerateLevels.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "platform/core/Calls.h"

namespace {

// Rows may come out with different lengths, since nothing is padded here; levelRecord reports
// that. Lines without a token are dropped, so the line break that opens a raw string adds no row.
std::vector<std::vector<std::string>> tokens(std::string_view grid) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines{std::string(grid)};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream cells(line);
        std::vector<std::string> row;
        for (std::string cell; cells >> cell;) row.push_back(cell);
        if (!row.empty()) rows.push_back(std::move(row));
    }
    return rows;
}

bool isBase(int code) {
    return code >= StaticData::NO_CELL && code <= StaticData::CELL_SPAWN_TROLLEY;
}

// The base comes first, then the added layers in written order, and the start code last: 3/109
// gives 2, 109, 1003. A hole returns at once and drops whatever follows its slash. A piece or
// layer that isn't a number makes std::stoi throw.
std::vector<int> layersOf(const std::string& token) {
    const size_t slash = token.find('/');
    const std::string piece = token.substr(0, slash);
    std::vector<int> extra;
    if (slash != std::string::npos) {
        std::istringstream list(token.substr(slash + 1));
        for (std::string code; std::getline(list, code, ',');) extra.push_back(std::stoi(code));
    }
    if (piece == "#") return {StaticData::NO_CELL};

    int base = StaticData::CELL_PLAIN;
    for (int code : extra)
        if (isBase(code)) base = code;
    std::vector<int> layers{base};
    if (piece == ".") {
        if (base != StaticData::CELL_EMPTY) layers.push_back(StaticData::CELL_EMPTY);
        // A plain base isn't kept under a cell without a piece: "." gives 1 alone, while ./3 keeps
        // its base and gives 3, 1.
        if (base == StaticData::CELL_PLAIN) layers = {StaticData::CELL_EMPTY};
    }
    for (int code : extra)
        if (!isBase(code)) layers.push_back(code);
    // Both ? and _ add no start code, so without extra layers they produce the same list.
    if (piece != "." && piece != "?" && piece != "_")
        layers.push_back(StaticData::SPEAK_MAIN + std::stoi(piece));
    return layers;
}

// The piece is taken from the code map, not from the start code among the layers, so the text
// follows the board as it changes. Start codes are therefore skipped below, or a cell would show
// its first piece as a layer.
std::string cellText(const GameData& game, int i, int j) {
    const CellData* cell = game.getCell(i, j);
    if (cell->isEmptyCell()) return "#";
    const int code = game.mapCode(i, j);
    std::string out = code > 0 ? std::to_string(code) : code == -1 ? "." : "_";
    char sep = '/';
    for (int layer : cell->propertiesSets()) {
        if (layer == StaticData::CELL_EMPTY || layer == StaticData::CELL_PLAIN ||
            layer >= StaticData::SPEAK_MAIN)
            continue;
        out += sep;
        out += std::to_string(layer);
        sep = ',';
    }
    return out;
}

std::string gridText(const std::vector<std::vector<std::string>>& rows) {
    std::string out;
    for (const auto& row : rows) {
        for (size_t k = 0; k < row.size(); ++k) out += (k ? " " : "") + row[k];
        out += '\n';
    }
    return out;
}

}  // namespace

// A ragged grid is reported without stopping, so the record is still built. Keys in `record` are
// applied last and replace whole top-level values: passing score_targets swaps the full list.
nlohmann::json levelRecord(std::string_view grid, int colours, nlohmann::json record) {
    nlohmann::json tileMap = nlohmann::json::array();
    const auto rows = tokens(grid);
    for (const auto& row : rows) {
        nlohmann::json cells = nlohmann::json::array();
        for (const std::string& token : row) cells.push_back(layersOf(token));
        tileMap.push_back(std::move(cells));
        if (row.size() != rows.front().size()) ADD_FAILURE() << "ragged grid:\n" << grid;
    }
    nlohmann::json out = {
        {"id", 1},
        {"episode", 1},
        {"tile_map", tileMap},
        {"number_of_colours", colours},
        {"random_seed", {1, 1, 1, 1, 1, 1}},
        {"move_limit", 20},
        {"score_targets", {1000, 2000, 3000}},
    };
    out.update(record);
    return out;
}

TestBoard::TestBoard(std::string_view grid, int colours, nlohmann::json record)
    : _record(std::make_shared<nlohmann::json>(levelRecord(grid, colours, std::move(record)))) {
    platform::Clocks::reset();
    LevelInfoData::Loaded loaded = LevelInfoData::load(_record, 0);
    if (!loaded) ADD_FAILURE() << "level refused: " << loaded.error;
    _level = loaded.level;
    _game = std::make_unique<GameData>(*_level);
}

// The game goes before the level it was built on, and the static state is reset only once both
// have been released here.
TestBoard::~TestBoard() {
    _game.reset();
    _level.reset();
    LevelInfoData::resetInstance();
    platform::Clocks::reset();
}

std::string TestBoard::text() const {
    return boardText(*_game);
}

std::string boardText(const GameData& game) {
    std::vector<std::vector<std::string>> rows(static_cast<size_t>(game.rows()));
    for (int i = 0; i < game.rows(); ++i)
        for (int j = 0; j < game.cols(); ++j) rows[static_cast<size_t>(i)].push_back(cellText(game, i, j));
    return gridText(rows);
}

// The cleared value is read from a default-constructed CellInfo, so the dots follow the struct's
// own defaults. A field set to that same value can't be told from an untouched one.
std::string infoText(const GameData& game, int CellInfo::*field) {
    const int cleared = CellInfo{}.*field;
    std::vector<std::vector<std::string>> rows(static_cast<size_t>(game.rows()));
    for (int i = 0; i < game.rows(); ++i) {
        for (int j = 0; j < game.cols(); ++j) {
            const int v = game.cellInfo(i, j).*field;
            rows[static_cast<size_t>(i)].push_back(v == cleared ? "." : std::to_string(v));
        }
    }
    return gridText(rows);
}

::testing::AssertionResult boardInvariants(const GameData& game) {
    for (int i = 0; i < game.rows(); ++i) {
        for (int j = 0; j < game.cols(); ++j) {
            const int code = game.mapCode(i, j);
            if (code != GameDataTestPeer::generator(game).getSpeck(i, j))
                return ::testing::AssertionFailure()
                       << "cell (" << i << ", " << j << ") has code " << code << " and the generator's code "
                       << GameDataTestPeer::generator(game).getSpeck(i, j);
            // Stops at the first cell that disagrees, row by row. The null test on the record must
            // stay ahead of the field comparisons, because an id may have no record.
            const int id = game.getCell(i, j)->speckId;
            const SpeckData* s = game.speck(id);
            if (code <= 0 && id != -1)
                return ::testing::AssertionFailure()
                       << "cell (" << i << ", " << j << ") of code " << code << " points at record " << id;
            if (code > 0 && (!s || s->cI != i || s->cJ != j || s->type != code))
                return ::testing::AssertionFailure() << "cell (" << i << ", " << j << ") of code " << code
                                                     << " and its record " << id << " disagree";
        }
    }
    return ::testing::AssertionSuccess();
}

// Only the spacing is normalised. A grid with ? never equals a printed board, which shows the
// drawn piece's code instead.
std::string canonical(std::string_view grid) {
    return gridText(tokens(grid));
}

EventLog::EventLog(GameData& game) {
    // Records appended later (refills) are heard too, up to a margin.
    const int ids = game.lengthListSpeak() + 64;
    // Without a dispatcher the log holds only the model's own events. The callbacks capture
    // `this`, so the log has to stay at the address where it was constructed.
    if (SpeckData::Dispatcher* d = SpeckData::dispatcher()) {
        for (int id = 0; id < ids; ++id) {
            _subscriptions.push_back(d->add(id, [this](const SpeckEvent& e) {
                const std::string_view key = e.key();
                _lines.push_back("speck " + std::to_string(e.id) + " " +
                                 std::string(key.empty() ? "place" : key));
            }));
        }
    }
    _subscriptions.push_back(
        game.logicEvents().add(LogicGameEvent::CHANGE_STATE, [this](const LogicGameEvent& e) {
            _lines.push_back("state " + std::to_string(e.data()) + " " + std::to_string(e.idCell1()) + " " +
                             std::to_string(e.idCell2()));
        }));
    _subscriptions.push_back(game.logicEvents().add(
        LogicGameEvent::EVENT_SPECK_ADD,
        [this](const LogicGameEvent& e) { _lines.push_back("add " + std::to_string(e.data())); }));
}

// The empty record is tested first, as it would otherwise print as a removal. A normal pack that
// removes cell 5 for 10 points and turns cell 6 into code 31 without points reads "N: x5=10
// c6>31".
std::string packsText(const GameData& game) {
    std::string out;
    for (const PacksSpecksToDelete::Pack& pack : game.delPacks().getPacks()) {
        out += pack.packType == PacksSpecksToDelete::PACK_PRISMA ? "P:" : "N:";
        for (const DeletedInfo& r : pack.packSpecks) {
            out += ' ';
            if (r == DeletedInfo{})
                out += 'e';
            else if (r.conversion)
                out += "c" + std::to_string(r.idCell) + ">" + std::to_string(r.type);
            else
                out += "x" + std::to_string(r.idCell);
            if (r.score) out += "=" + std::to_string(r.score);
        }
        out += '\n';
    }
    return out;
}

// Cell numbers count along the rows: with 4 columns, 9 is row 2, column 1. Negative numbers are
// skipped, and flags already set on other cells stay set.
void GameDataTestPeer::setActive(GameData& g, std::span<const int> cellNumbers) {
    for (int n : cellNumbers)
        if (n >= 0) g.info(n / g.cols(), n % g.cols()).active = true;
}

void GameDataTestPeer::setCellStop(GameData& g, int i, int j, bool stopped) {
    g.generateLevel->setCellStop(i, j, stopped);
}

void GameDataTestPeer::emptyCell(GameData& g, int i, int j) {
    CellData* cell = g.getCell(i, j);
    // The record has to be looked up before the cell's id is overwritten, as the id is the only
    // way to it from here; it is null when there is none to remove.
    SpeckData* s = g.speck(cell->speckId);
    cell->speckId = -1;  // first, so that the record keeps its last code
    changeMaps(g, i, j, -1);
    if (s) s->remove();
}
