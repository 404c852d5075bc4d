/*
 * Reads a level record into typed members and refuses one that cannot be played. load builds a
 * fresh object, lets read fill and check it, and publishes it as the instance only when read
 * reports no fault. Required parts such as the tile map, colours, seed pool and score targets stop
 * the load; badly formed optional lists and records only leave a log line and later read as
 * absent. Those optional parts are not copied: the accessors look them up in the shared record at
 * each call.
 */
#include "logicGame/data/storedData/LevelInfoData.h"

#include "AppLog.h"
#include "utils/ConvertHelper.h"

using nlohmann::json;

namespace {

std::string cellText(int i, int j) {
    return "(" + std::to_string(i) + ", " + std::to_string(j) + ")";
}

// A portal end [i, j] on a board of rows x cols; false for anything else.
bool readEnd(const json* end, int rows, int cols, int& i, int& j) {
    // Entries after the second are ignored. On a board of 4 x 5, [3, 4] is the last valid cell and
    // [4, 0] is already off it.
    if (!end || !end->is_array() || end->size() < 2) return false;
    i = ConvertHelper::getAsInt((*end)[0]);
    j = ConvertHelper::getAsInt((*end)[1]);
    return i >= 0 && i < rows && j >= 0 && j < cols;
}

}  // namespace

LevelInfoData::Loaded LevelInfoData::load(Record record, int easyFlag) {
    Loaded out;
    // No id can be read from such a record, so the text shows a question mark in its place.
    if (!record || !record->is_object()) {
        out.error = "level ?: the record is not an object";
    } else {
        // The constructor is private, which std::make_shared cannot call, so the object is created
        // with new here.
        std::shared_ptr<LevelInfoData> level(new LevelInfoData());
        level->_record = std::move(record);
        const std::string fault = level->read(easyFlag);
        if (fault.empty()) {
            _instance = level;
            out.level = std::move(level);
            return out;
        }
        // A refused level may be half filled; it is dropped when this block ends and only its id
        // is used for the text.
        out.error = "level " + std::to_string(level->_id) + ": " + fault;
    }
    AppLog::tr("[LevelInfoData] load :: refused:", out.error);
    return out;
}

std::string LevelInfoData::read(int easyFlag) {
    const json& r = *_record;
    auto at = [&r](std::string_view key) { return ConvertHelper::find(r, key); };
    // The id is read before the first check that can refuse, so that load can name the level in
    // the error.
    _id = ConvertHelper::getAsInt(at("id"));
    _location = ConvertHelper::getAsUInt(at("episode"));
    _moveLimit = ConvertHelper::getAsInt(at("move_limit"));
    _timeLimit = ConvertHelper::getAsInt(at("time_limit"));
    _numberOfColours = ConvertHelper::getAsUInt(at("number_of_colours"));
    _scoreTargets = ConvertHelper::getAsArrayInt(at("score_targets"));

    const json* map = at("tile_map");
    // cols() takes the size of the first row, so the map must have a row before rows() and cols()
    // are used below.
    if (!map || !map->is_array() || map->empty()) return "no tile_map";
    for (size_t i = 0; i < map->size(); ++i) {
        const json& row = (*map)[i];
        if (!row.is_array() || row.empty()) return "tile_map row " + std::to_string(i) + " has no cells";
        // Row 0 sets the width for the rest. Rows of 9, 9 and 8 cells are refused with "row 2 has
        // 8 cells, row 0 has 9".
        if (row.size() != (*map)[0].size())
            return "ragged tile_map: row " + std::to_string(i) + " has " + std::to_string(row.size()) +
                   " cells, row 0 has " + std::to_string((*map)[0].size());
        auto& cells = _tileMap.emplace_back();
        cells.reserve(row.size());
        for (size_t j = 0; j < row.size(); ++j) {
            // An empty list is accepted as a cell; only a value that is not a list is refused.
            if (!row[j].is_array())
                return "tile_map cell " + cellText(static_cast<int>(i), static_cast<int>(j)) +
                       " is not a list";
            auto& codes = cells.emplace_back();
            codes.reserve(row[j].size());
            for (const json& code : row[j]) codes.push_back(ConvertHelper::toInt(code));
        }
    }

    if (rows() > MAX_BOARD_SIDE || cols() > MAX_BOARD_SIDE)
        return "the board of " + std::to_string(rows()) + " x " + std::to_string(cols()) +
               " cells is larger than " + std::to_string(MAX_BOARD_SIDE) + " x " +
               std::to_string(MAX_BOARD_SIDE);

    // A missing or null entry means no portals. The check follows the tile map because both ends
    // are measured against its size, and one bad end refuses the whole level.
    if (const json* portals = at("portals"); portals && !portals->is_null()) {
        if (!portals->is_array()) return "portals is not a list";
        for (size_t k = 0; k < portals->size(); ++k) {
            const json& p = (*portals)[k];
            Portal portal{};
            if (!readEnd(ConvertHelper::find(p, "enter"), rows(), cols(), portal.enterI, portal.enterJ) ||
                !readEnd(ConvertHelper::find(p, "exit"), rows(), cols(), portal.exitI, portal.exitJ))
                return "portal " + std::to_string(k) + " is off the board " + std::to_string(rows()) + " x " +
                       std::to_string(cols()) + ": " + p.dump(-1, ' ', false, json::error_handler_t::replace);
            _portals.push_back(portal);
        }
    }

    // Both limits are allowed values: 3 and 6 pass, 2 and 7 are refused.
    if (_numberOfColours < MIN_COLOURS || _numberOfColours > MAX_COLOURS)
        return "number_of_colours " + std::to_string(_numberOfColours) + " is outside " +
               std::to_string(MIN_COLOURS) + ".." + std::to_string(MAX_COLOURS);

    const char* seedKey = easyFlag == 0 ? "random_seed" : "random_seed_second";
    // Only the pool chosen by the flag is checked, so a record without the other pool still loads.
    // A flag other than 0 selects the second one.
    auto seed = ConvertHelper::getAsArrayInt(at(seedKey));
    if (!seed || seed->empty()) return std::string("no seed pool: ") + seedKey + " is missing or empty";
    _randomSeed = std::move(*seed);
    // Without a first threshold no star is ever reached, and a level is won only with one.
    if (!_scoreTargets || _scoreTargets->empty()) return "no score_targets: the level could never be won";

    // Ill-formed optional parts read as absent; say so once, here.
    for (const char* key : {"target_type", "secondary_target_type", "secondary_target_type_main",
                            "secondary_target_award", "random_chest", "colors"}) {
        // Absent and null are ordinary ways to leave a part out and are not logged. The level
        // still loads, since list() answers nullptr for a value of the wrong kind.
        const json* v = at(key);
        if (v && !v->is_null() && !v->is_array())
            AppLog::tr("[LevelInfoData] level", _id, "::", key, "is not a list, read as none");
    }
    for (const char* key :
         {"trolley_conf", "barrel_conf", "gem_conf", "box_conf", "sandstone_conf", "move_chip_spawn"}) {
        // The same check for the parts read through object(); a key moved between the two
        // accessors must move between these loops too.
        const json* v = at(key);
        if (v && !v->is_null() && !v->is_object())
            AppLog::tr("[LevelInfoData] level", _id, "::", key, "is not a record, read as none");
    }
    return {};
}

const json* LevelInfoData::list(std::string_view key) const {
    const json* v = ConvertHelper::find(*_record, key);
    return v && v->is_array() ? v : nullptr;
}

const json* LevelInfoData::object(std::string_view key) const {
    const json* v = ConvertHelper::find(*_record, key);
    return v && v->is_object() ? v : nullptr;
}

// Unlike list() and object(), this accepts a value of any kind except null, so the caller must
// check the type.
const json* LevelInfoData::complete() const {
    const json* v = ConvertHelper::find(*_record, "complete");
    return v && !v->is_null() ? v : nullptr;
}

// Replaces the former refill as a whole and never adds to it.
void LevelInfoData::setNewDownSpecks(const json* list) {
    if (!list || !list->is_array() || list->empty()) {
        _newDownSpecks.reset();
        return;
    }
    std::vector<DownSpeck> specks;
    for (const json& e : *list) {
        if (!e.is_array() || e.size() < 3) {
            // The replace handler keeps dump from throwing when a string in the entry is not valid
            // UTF-8.
            AppLog::tr("[LevelInfoData] level", _id, ":: new_down_specks entry",
                       e.dump(-1, ' ', false, json::error_handler_t::replace), "is not [i, j, code]");
            continue;
        }
        specks.push_back(
            {ConvertHelper::getAsInt(e[0]), ConvertHelper::getAsInt(e[1]), ConvertHelper::getAsInt(e[2])});
    }
    // When every entry was left out, none is stored, the same as for an empty list.
    setNewDownSpecks(specks.empty() ? std::nullopt : std::optional(std::move(specks)));
}

// An empty list is turned into none, so a refill that has just been stored holds at least one
// entry.
void LevelInfoData::setNewDownSpecks(std::optional<std::vector<DownSpeck>> specks) {
    if (specks && specks->empty()) specks.reset();
    _newDownSpecks = std::move(specks);
}
