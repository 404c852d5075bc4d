#pragma once
#include <optional>

#include <nlohmann/json.hpp>

// The state of one spawn quota: its configuration from the level record and how many of its thing
// stand on the board and have been placed in this play. Time is counted in accepted swaps.
class QuotaCounter {
  public:
    struct Conf {
        int dencity = 0;  // swaps before the first and between two placements
        int max = 0;      // placements in the whole play
        int count = 0;    // on the board at one time
    };

    // The fields read as ints, fractions cut; a missing field reads 0.
    static Conf readConf(const nlohmann::json& conf);
    // One field of a configuration record read the same way.
    static int intField(const nlohmann::json& record, const char* name);

    // A configuration that is not an object (null, a number, ...) configures nothing: the quota
    // then allows no placement, as on a level without the key. `owner` names the keeper in the log.
    void init(const nlohmann::json& conf, const char* owner);
    void init(const Conf& conf);
    void reset();

    bool canAdd(int movesCount) const;
    void add(int movesCount);
    void remove();

    bool configured() const { return _conf.has_value(); }
    int liveCount() const { return _live; }
    int levelCount() const { return _level; }
    int nextMove() const { return _nextMove; }

  private:
    std::optional<Conf> _conf;
    int _live = 0;
    int _level = 0;
    int _nextMove = 0;
};
