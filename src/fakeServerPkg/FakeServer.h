#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fakeServerPkg/ModelsDB/LevelCompletedDB.h"
#include "fakeServerPkg/ModelsDB/UserDB.h"

// The local server: answers the game-server commands on the device, from the device database (the
// keys "user", "levels_completed" and "levels" of the local store) and the settings files, so the
// game plays without the network. Answers have the game server's shape and come synchronously,
// inside callMethod. It also holds the game-server client's online flag.
class FakeServer {
  public:
    using Callback = std::function<void(const nlohmann::json& answer)>;

    // What "auth/v2" answers with in place of a server token.
    static constexpr const char* LOCAL_TOKEN = "local";
    static constexpr const char* ERROR_NOT_ENOUGH_COINS = "userDB.coins < product_coins";

    static bool isOnline() { return _online; }
    static void setOnline(bool online) { _online = online; }

    // Answers the command through the callback before returning and clears the online flag. A
    // command it does not serve gets the empty object. `token` among the params is not read.
    static void callMethod(const std::string& cmd, const nlohmann::json& params, const Callback& callback);

    // The device record, read afresh on every call. A record without an id (a fresh install) gets a
    // new random one and is stored at once.
    static UserDB getUserDB();
    // Merges the object (a server's `user`, the sign-in's identity) into the record and stores it.
    static void saveUserDB(const nlohmann::json& obj);
    // Keeps the best score and stars of a won level; its chest mark, once 1, stays 1.
    static void saveLevelCompletedDB(const nlohmann::json& result);
    // Takes the `complete` of every level of a server's level list as it stands.
    static void saveLevelsCompletedDB(const nlohmann::json& levelList);
    // The stored completed-levels list, or null when none was ever stored.
    static nlohmann::json getLevelsCompleted();
    // The first element of the list whose `id` is the given one, or nullptr.
    static const nlohmann::json* getObjectById(const nlohmann::json& list, int id);

    // Online again; for tests.
    static void reset() { _online = true; }

  private:
    static void putUserDB(const UserDB& record);
    static std::vector<LevelCompletedDB> readLevelsCompleted();
    static void putLevelsCompleted(const std::vector<LevelCompletedDB>& list);

    static nlohmann::json onAuth(const nlohmann::json& params);
    static nlohmann::json onCommon(const nlohmann::json& params);
    static nlohmann::json onLevelList(const nlohmann::json& params);
    static nlohmann::json onLevelStart(const nlohmann::json& params);
    static nlohmann::json onLevelSave(const nlohmann::json& params);
    static nlohmann::json onSave(const nlohmann::json& params);
    static nlohmann::json onBonus(const nlohmann::json& params);
    static nlohmann::json onBonusMoves(const nlohmann::json& params);
    static nlohmann::json onBonusBooster(const nlohmann::json& params);
    static nlohmann::json onPaymentProduct(const nlohmann::json& params);
    static nlohmann::json onPaymentMobileProduct(const nlohmann::json& params);

    static void creditChestPrizes(UserDB& record, const nlohmann::json& prizes);
    static void advanceLevel(UserDB& record, int wonLevel);

    static inline bool _online = true;
};
