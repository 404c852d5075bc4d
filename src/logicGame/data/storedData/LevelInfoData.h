#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// The record of the level being played, read once into typed values. The raw record is shared with
// the level catalogue, so a result written through setComplete is seen by every holder of it.
// A record comes from outside (the level files or the server), so it is checked when it is loaded:
// one that cannot be set up is refused with a text that names the level and the fault.
class LevelInfoData {
  public:
    using Record = std::shared_ptr<nlohmann::json>;
    // The level screen has room for this many cells a side.
    static constexpr int MAX_BOARD_SIDE = 9;
    // With fewer colours every refill makes new runs and the board never settles.
    static constexpr unsigned MIN_COLOURS = 3;
    static constexpr unsigned MAX_COLOURS = 6;
    // Rows of columns of layer-code lists. The cells edit their lists in place during the play; the
    // raw record keeps its own.
    using TileMap = std::vector<std::vector<std::vector<int>>>;
    struct Portal {
        int enterI, enterJ, exitI, exitJ;
        bool operator==(const Portal&) const = default;
    };
    // A scripted refill of a tutorial step: what falls into cell (i, j).
    struct DownSpeck {
        int i, j, code;
        bool operator==(const DownSpeck&) const = default;
    };

    struct Loaded {
        std::shared_ptr<LevelInfoData> level;  // null when refused
        std::string error;                     // "level <id>: <fault>" when refused
        explicit operator bool() const { return level != nullptr; }
    };
    // Builds the level of a record; the easy flag (0: no) chooses "random_seed" or
    // "random_seed_second". A level built becomes the instance; a refused record leaves it alone.
    static Loaded load(Record record, int easyFlag);

    // The level built last: the one being played.
    static const std::shared_ptr<LevelInfoData>& instance() { return _instance; }
    static void resetInstance() { _instance.reset(); }

    int id() const { return _id; }
    unsigned location() const { return _location; }
    TileMap& tileMap() { return _tileMap; }
    const TileMap& tileMap() const { return _tileMap; }
    int rows() const { return static_cast<int>(_tileMap.size()); }
    int cols() const { return static_cast<int>(_tileMap.front().size()); }
    // Every entry lies on the board (checked at load); empty when the level has none.
    const std::vector<Portal>& portals() const { return _portals; }
    int moveLimit() const { return _moveLimit; }
    int timeLimit() const { return _timeLimit; }
    bool isOnTime() const { return _timeLimit > 0; }
    unsigned numberOfColours() const { return _numberOfColours; }
    // Never empty (checked at load).
    const std::vector<int>& randomSeed() const { return _randomSeed; }
    const std::optional<std::vector<int>>& scoreTargets() const { return _scoreTargets; }

    // Lists of the record as it holds them; nullptr when absent or not a list.
    const nlohmann::json* targetTypes() const { return list("target_type"); }
    const nlohmann::json* secTargetTypes() const { return list("secondary_target_type"); }
    const nlohmann::json* secTargetTypesMain() const { return list("secondary_target_type_main"); }
    const nlohmann::json* secTargetAwards() const { return list("secondary_target_award"); }
    const nlohmann::json* randomChest() const { return list("random_chest"); }
    const nlohmann::json* colors() const { return list("colors"); }
    // Spawn quota configurations as the record holds them; nullptr when absent or not a record.
    const nlohmann::json* trolleyConf() const { return object("trolley_conf"); }
    const nlohmann::json* barrelConf() const { return object("barrel_conf"); }
    const nlohmann::json* gemConf() const { return object("gem_conf"); }
    const nlohmann::json* boxConf() const { return object("box_conf"); }
    const nlohmann::json* sandstoneConf() const { return object("sandstone_conf"); }
    const nlohmann::json* moveChipSpawn() const { return object("move_chip_spawn"); }

    // The player's best result, read from and written into the shared record; nullptr when absent.
    const nlohmann::json* complete() const;
    void setComplete(nlohmann::json result) { (*_record)["complete"] = std::move(result); }

    const Record& levelInfoObj() const { return _record; }

    // The start value of every cell, written by the board set-up.
    const std::vector<std::vector<int>>& fixedMap() const { return _fixedMap; }
    void setFixedMap(std::vector<std::vector<int>> map) { _fixedMap = std::move(map); }

    // The scripted refill of the current tutorial step, or none; the generator takes entries out.
    std::optional<std::vector<DownSpeck>>& newDownSpecks() { return _newDownSpecks; }
    const std::optional<std::vector<DownSpeck>>& newDownSpecks() const { return _newDownSpecks; }
    // From a step's "new_down_specks" list of [i, j, code]: an absent or empty list stores none; an
    // entry that is not a list of three is left out, with a log line.
    void setNewDownSpecks(const nlohmann::json* list);
    void setNewDownSpecks(std::optional<std::vector<DownSpeck>> specks);

    // The chest prizes won ({id[, booster_id]}), sent with the result; an empty list at the start.
    nlohmann::json& chestWins() { return _chestWins; }
    const nlohmann::json& chestWins() const { return _chestWins; }

  private:
    LevelInfoData() = default;
    // Reads every held key; answers the fault of a record that cannot be set up, or "".
    std::string read(int easyFlag);
    const nlohmann::json* list(std::string_view key) const;
    const nlohmann::json* object(std::string_view key) const;

    static inline std::shared_ptr<LevelInfoData> _instance;

    Record _record;
    int _id = 0;
    unsigned _location = 0;
    TileMap _tileMap;
    std::vector<Portal> _portals;
    int _moveLimit = 0;
    int _timeLimit = 0;
    unsigned _numberOfColours = 0;
    std::vector<int> _randomSeed;
    std::optional<std::vector<int>> _scoreTargets;
    std::vector<std::vector<int>> _fixedMap;
    std::optional<std::vector<DownSpeck>> _newDownSpecks;
    nlohmann::json _chestWins = nlohmann::json::array();
};
