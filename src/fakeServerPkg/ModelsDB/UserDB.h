#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

// The player's record on the device: what the local server plays from, and what the game tells the
// game server once it is reachable again. Lives are kept as the moment at which all five are full,
// so they come back while the game is closed. Dates are milliseconds since the epoch; the calendar
// rules (daily chest, free moves, free booster) count days of the device's local time.
class UserDB {
  public:
    static constexpr int MAX_LIVES = 5;
    static constexpr int64_t TIME_RECOVERY = 900'000;  // ms one life takes to come back

    // The device clock in ms since the epoch. Tests install their own; nullptr restores the system's.
    using Clock = std::function<int64_t()>;
    static void setClock(Clock clock);
    static int64_t now();
    // The number of the device's local calendar day now; the day-bound offers change with it.
    static int64_t today();

    struct Lives {
        int count = MAX_LIVES;
        int timer = 0;  // seconds until the next life; 0 only with all lives there
        nlohmann::json toObject() const { return {{"count", count}, {"timer", timer}}; }
    };

    // A record with the defaults; its dates are now.
    UserDB();

    // Merges an object of a server, of the game or of the store; absent or null keys leave their
    // field alone. `bonus_day` is not taken: servers send it with another meaning (0 = taken today).
    void loadFromObject(const nlohmann::json& obj);
    // Copies the keys that name a field, `bonus_day` included; `lives` is taken only as a date. The
    // stored record is read back this way.
    void setVars(const nlohmann::json& obj);
    // The stored form: every field, dates as stored dates.
    nlohmann::json toObject() const;

    // Lives run from 0 to MAX_LIVES: the full-lives moment is never more than MAX_LIVES recoveries
    // ahead, so a device clock set back, or a life spent that the device had not yet counted back,
    // costs no more than a full refill.
    Lives getLives() const;
    void addLives(int n);
    void subLives(int n);
    // Brings a full-lives moment beyond a full refill back to it; true when it did.
    bool capLives();
    // 0 when the chest was taken today; the day of the chain that waits (1 to 5); 6 past the chain.
    int getBonusDay() const;
    bool isBonusMoves() const;
    bool isBonusBooster() const;
    // The whole record for the game server ("me/sync"): the stored form with each date as UTC text
    // to the millisecond, "2024-05-14T08:00:00.000Z".
    nlohmann::json toSyncObject() const;
    // The `user` object the local server answers with.
    nlohmann::json toServerProtocol() const;

    // Coins change by n, held within the range of the field.
    void addCoins(int64_t n);
    // The count of booster 1, 2 or 3; nullptr for any other id.
    int* booster(int boosterId);
    // Adds to a booster's count, which never goes below 0; false for an id outside 1..3.
    bool addBoosters(int boosterId, int n);
    nlohmann::json boostersObject() const;

    // True for an id that names nobody: empty, or the record's default "0".
    static bool isNoId(const std::string& id) { return id.empty() || id == "0"; }

    std::string external_id = "0";
    std::string name = "name";
    std::string locale = "en_US";
    std::string gender = "female";
    int coins = 0;
    int level = 1;
    int booster_1 = 0;
    int booster_2 = 0;
    int booster_3 = 0;
    bool sound = true;
    bool music = true;
    int bonus_day = 1;
    std::string platform = "no";
    int64_t lives;  // when all lives are full again
    int64_t bonus;  // when the daily chest was last taken
    int64_t bonus_moves;
    int64_t bonus_booster;
};
