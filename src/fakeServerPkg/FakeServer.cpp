/*
 * Answers the game's server commands on the device itself, out of two stored records: the player's
 * record and the list of completed levels. A command name picks a handler from a table, and the
 * handler's JSON goes to the callback before callMethod returns. A handler that changes the player
 * works on its own copy from getUserDB and must hand it to putUserDB, or the change is lost.
 * Reading can write too, as getUserDB stores the repairs it makes. Level results go through
 * readLevelsCompleted and putLevelsCompleted in the same way, and level/list joins them to the
 * level records.
 */
#include "fakeServerPkg/FakeServer.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <map>
#include <optional>
#include <utility>

#include "AppLog.h"
#include "fakeServerPkg/ModelsDB/LocalSettings.h"
#include "logicGame/StaticData.h"
#include "net/LocalConnection.h"
#include "platform/core/Random.h"
#include "platform/core/Uuid.h"
#include "platform/store/KeyValueStore.h"
#include "utils/ConvertHelper.h"

namespace {

using nlohmann::json;

// A missing key reads as 0, so callers cannot tell it from a given 0; onPaymentProduct uses this
// to treat both as "no price given".
int intParam(const json& params, const char* key) {
    const json* v = ConvertHelper::find(params, key);
    return v ? ConvertHelper::toInt(*v) : 0;
}

// The device record as the log may show it: dates as numbers, and without the player's identifier.
std::string forLog(const json& stored) {
    // By default dump throws on text that is not valid UTF-8. With replace a damaged record can
    // still be logged, and logging it does not fail the command that read it.
    const auto text = [](const json& v) { return v.dump(-1, ' ', false, json::error_handler_t::replace); };
    if (!stored.is_object()) return text(stored);
    json shown = json::object();
    for (const auto& [k, v] : stored.items())
        if (k != "external_id")
            shown[k] = platform::StoredDate::is(v) ? json(platform::StoredDate::ms(v)) : v;
    return text(shown);
}

// The doubled braces matter: they make "lives" a key of an object, while a single pair would
// become a two-element array.
json livesAnswer(const UserDB& r) {
    return {{"user", {{"lives", r.getLives().toObject()}}}};
}

// The daily chest's random prize: 50, 20, 10, 5, 3 or 1 coins with chances of 3, 7, 10, 15, 35, 30 %.
int randomBonus(double r) {
    // The limits are running sums of the chances (0.03, then 0.03 + 0.07 = 0.10, and so on), so
    // the tests must stay in rising order. A draw of 0.15 fails the first two and gives 10; the 30
    // % from 0.70 up falls through to 1.
    if (r < 0.03) return 50;
    if (r < 0.10) return 20;
    if (r < 0.20) return 10;
    if (r < 0.35) return 5;
    if (r < 0.70) return 3;
    return 1;
}

// The prize of each day of the five-day chain; nothing past it.
int dayBonus(int day) {
    // Day 3 takes PRIZES[2], which is 10; day 0 and day 6 are outside the range and give 0.
    static constexpr int PRIZES[] = {3, 5, 10, 20, 50};
    return day >= 1 && day <= 5 ? PRIZES[day - 1] : 0;
}

}  // namespace

void FakeServer::callMethod(const std::string& cmd, const json& params, const Callback& callback) {
    using Handler = json (*)(const json&);
    // A new command needs a row here. The handlers are held as plain function pointers, so they
    // have no object to keep state in between calls; what must last goes to the store.
    static const std::map<std::string, Handler, std::less<>> handlers{
        {"auth/v2", &onAuth},
        {"me/common", &onCommon},
        {"level/list", &onLevelList},
        {"level/start", &onLevelStart},
        {"level/save", &onLevelSave},
        {"me/save", &onSave},
        {"me/bonus", &onBonus},
        {"me/bonus_moves", &onBonusMoves},
        {"me/bonus_booster", &onBonusBooster},
        {"payment/product", &onPaymentProduct},
        {"payment/mobile_product", &onPaymentMobileProduct},
    };

    AppLog::tr("FakeServer callMethod", cmd);
    _online = false;
    json answer = json::object();
    if (const auto it = handlers.find(cmd); it == handlers.end()) {
        AppLog::tr("Not found method:", cmd);
    } else {
        try {
            // Handlers may count on an object: parameters of any other kind become an empty one,
            // in which each key is simply missing.
            answer = it->second(params.is_object() ? params : json::object());
        } catch (const std::exception& e) {
            // The store and the settings are read defensively; this is the last line, so that a caller
            // still gets its one answer.
            AppLog::tr("[FakeServer] callMethod ::", cmd, "failed:", e.what());
            answer = json::object();
        }
    }
    // Outside the try block on purpose: an exception thrown by the callback must not pass for a
    // failed handler. An unknown command also gets here, with an empty object.
    if (callback) callback(answer);
}

// ---- the device database ----

UserDB FakeServer::getUserDB() {
    // Null is taken as no record yet and quietly gives the defaults; any other non-object gives
    // them too, but leaves a line in the log.
    const json stored = LocalConnection::loadData(LocalConnection::USER_DB);
    AppLog::tr("[FakeServer] getUserDB", forLog(stored));
    UserDB record;
    if (stored.is_object())
        record.setVars(stored);
    else if (!stored.is_null())
        AppLog::tr("[FakeServer] getUserDB :: the stored record is no object; starting from the defaults");
    if (stored.is_object() && record.capLives()) {
        // The device clock went back: kept, or the lives would wait for it to catch up.
        AppLog::tr("[FakeServer] getUserDB :: lives beyond a full refill, brought back to one");
        // Stored at once, because commands that only read, such as me/common, would otherwise drop
        // the correction.
        putUserDB(record);
    }
    // The new id is stored before anyone sees it, so the next read finds the same one instead of
    // drawing another. When no id can be made, the next read tries again.
    if (UserDB::isNoId(record.external_id)) {
        if (auto id = platform::Uuid::v4()) {
            record.external_id = std::move(*id);
            putUserDB(record);
        } else {
            AppLog::tr("[FakeServer] getUserDB :: no secure random source, the record stays without an id");
        }
    }
    return record;
}

// The object is loaded into the record as stored, not into a fresh one.
void FakeServer::saveUserDB(const json& obj) {
    UserDB record = getUserDB();
    record.loadFromObject(obj);
    putUserDB(record);
}

// Writes the whole record, so a copy read before some other write would undo that write. The
// handlers therefore read once and put that same copy back at the end.
void FakeServer::putUserDB(const UserDB& record) {
    LocalConnection::saveData(LocalConnection::USER_DB, record.toObject());
}

// The raw stored value, which may be null or no list at all; readLevelsCompleted is the checked
// way to it.
json FakeServer::getLevelsCompleted() {
    return LocalConnection::loadData(LocalConnection::LEVELS_COMPLETED_DB);
}

std::vector<LevelCompletedDB> FakeServer::readLevelsCompleted() {
    const json stored = getLevelsCompleted();
    std::vector<LevelCompletedDB> list;
    if (stored.is_null()) return list;
    if (!stored.is_array()) {
        AppLog::tr("[FakeServer] the stored completed levels are no list; read as none");
        return list;
    }
    // Entries that are no objects are skipped, and so they vanish from the store the next time the
    // list is put back.
    for (const auto& e : stored)
        if (e.is_object()) list.push_back(LevelCompletedDB::fromObject(e));
    return list;
}

void FakeServer::putLevelsCompleted(const std::vector<LevelCompletedDB>& list) {
    // Starting from an array stores an empty list as [] and not as null.
    json out = json::array();
    for (const auto& e : list) out.push_back(e.toObject());
    LocalConnection::saveData(LocalConnection::LEVELS_COMPLETED_DB, out);
}

namespace {
// The pointer leads into the vector and is invalid after a push_back, so callers append only when
// it is null. With duplicate ids the first entry is found.
LevelCompletedDB* entryOf(std::vector<LevelCompletedDB>& list, int id) {
    const auto it = std::find_if(list.begin(), list.end(), [id](const auto& e) { return e.id == id; });
    return it == list.end() ? nullptr : &*it;
}
}  // namespace

void FakeServer::saveLevelCompletedDB(const json& result) {
    auto list = readLevelsCompleted();
    const LevelCompletedDB given = LevelCompletedDB::fromObject(result);
    // Score and stars are raised separately: 900 points with 2 stars, followed by 700 points with
    // 3 stars, leaves 900 and 3. A chest value other than 0 is kept.
    if (LevelCompletedDB* e = entryOf(list, given.id)) {
        e->score = std::max(e->score, given.score);
        e->stars = std::max(e->stars, given.stars);
        if (e->chest == 0) e->chest = given.chest;
    } else {
        list.push_back(given);
    }
    putLevelsCompleted(list);
}

// Unlike saveLevelCompletedDB this replaces an entry outright, even by a lower score. Levels
// without a "complete" object leave their stored entry as it is.
void FakeServer::saveLevelsCompletedDB(const json& levelList) {
    if (!levelList.is_array()) return;
    auto list = readLevelsCompleted();
    for (const auto& level : levelList) {
        const json* complete = ConvertHelper::find(level, "complete");
        if (!complete || !complete->is_object()) continue;
        LevelCompletedDB given = LevelCompletedDB::fromObject(*complete);
        // The level's own id decides, whatever id the "complete" object carries.
        given.id = intParam(level, "id");
        if (LevelCompletedDB* e = entryOf(list, given.id))
            *e = given;
        else
            list.push_back(given);
    }
    putLevelsCompleted(list);
}

// The result points into the given list and is good only as long as that list lives. An element
// without an id matches nothing, not even id 0, which is why intParam is not used here.
const json* FakeServer::getObjectById(const json& list, int id) {
    if (!list.is_array()) return nullptr;
    for (const auto& e : list)
        if (const json* v = ConvertHelper::find(e, "id"); v && ConvertHelper::toInt(*v) == id) return &e;
    return nullptr;
}

// ---- the commands ----

json FakeServer::onAuth(const json&) {
    return {{"token", LOCAL_TOKEN}};
}

json FakeServer::onCommon(const json&) {
    // The user goes out in the form of toServerProtocol, not in the toObject form that is stored.
    return {{"user", getUserDB().toServerProtocol()},
            {"episodes", LocalSettings::episodes()},
            {"store", LocalSettings::store()}};
}

json FakeServer::onLevelList(const json&) {
    json levels = LocalConnection::loadData(LocalConnection::LEVELS);
    // Once a non-empty list is stored, it is used in place of the one in the settings, so later
    // changes to the settings' levels do not show here.
    if (!levels.is_array() || levels.empty()) {
        if (!levels.is_null()) AppLog::tr("[FakeServer] level/list :: the stored level list is unusable");
        levels = LocalSettings::levels();
        // An empty copy, made before the settings were loaded, would hide the levels for good.
        if (!levels.empty()) LocalConnection::saveData(LocalConnection::LEVELS, levels);
    }
    // The results are added after the list was saved and only to this answer, so completed levels
    // stay in their own record.
    const auto completed = readLevelsCompleted();
    for (auto& record : levels) {
        if (!record.is_object()) continue;
        const int id = intParam(record, "id");
        for (const auto& e : completed)
            if (e.id == id) record["complete"] = e.toObject();
    }
    return levels;
}

json FakeServer::onLevelStart(const json&) {
    UserDB r = getUserDB();
    // The life is taken at the start and given back by level/save on a win, so a won level costs
    // nothing and a lost or abandoned one costs a life.
    r.subLives(1);
    putUserDB(r);
    return livesAnswer(r);
}

json FakeServer::onLevelSave(const json& params) {
    UserDB r = getUserDB();
    const json* status = ConvertHelper::find(params, "status");
    // Any status but a win changes nothing here and just gets the current lives, level, coins and
    // boosters as its answer.
    if (status && status->is_string() && status->get<std::string>() == StaticData::STATUS_WIN) {
        auto list = readLevelsCompleted();
        const int id = intParam(params, "id");
        const int score = intParam(params, "score");
        const int stars = intParam(params, "stars");
        const json* prizes = ConvertHelper::find(params, "chest_wins");
        const bool hasChest = prizes && prizes->is_array() && !prizes->empty();

        // A replay never lowers the best result; the chest counts once, on the first win that brings it.
        bool credit = false;
        if (LevelCompletedDB* e = entryOf(list, id)) {
            e->score = std::max(e->score, score);
            e->stars = std::max(e->stars, stars);
            if (hasChest && e->chest == 0) {
                e->chest = 1;
                credit = true;
            }
        } else {
            list.push_back({id, score, stars, hasChest ? 1 : 0});
            credit = hasChest;
        }
        // credit is set only where hasChest holds, so prizes is not null here.
        if (credit) creditChestPrizes(r, *prizes);
        r.addLives(1);  // the life "level/start" took comes back
        advanceLevel(r, id);
        putLevelsCompleted(list);
        putUserDB(r);
    }
    json user = r.boostersObject();
    user["lives"] = r.getLives().toObject();
    user["level"] = r.level;
    user["coins"] = r.coins;
    return {{"user", std::move(user)}};
}

void FakeServer::creditChestPrizes(UserDB& r, const json& prizes) {
    // By prize id: coins, lives, and boosters of the kind the prize names.
    struct Credit {
        int coins, lives, boosters;
    };
    // The row number is the prize id: id 2 gives 50 coins, id 4 gives 5 lives, and id 6 with
    // booster_id 2 gives five of booster 2. The order of the rows must not change.
    static constexpr Credit CREDITS[] = {{5, 0, 0}, {10, 0, 0}, {50, 0, 0}, {0, 1, 0},
                                         {0, 5, 0}, {0, 0, 1},  {0, 0, 5}};
    for (const auto& prize : prizes) {
        const int id = intParam(prize, "id");
        if (id < 0 || id >= static_cast<int>(std::size(CREDITS))) continue;
        const Credit& c = CREDITS[id];
        r.addCoins(c.coins);
        if (c.lives) r.addLives(c.lives);
        const json* boosterId = ConvertHelper::find(prize, "booster_id");
        // A booster prize that names no booster credits nothing.
        if (c.boosters && boosterId && !boosterId->is_null())
            r.addBoosters(ConvertHelper::toInt(*boosterId), c.boosters);
    }
}

// Winning the newest level opens the next one, but for the last level of the game and the ends of
// episodes whose door the player opens; the first episode's end opens the second by itself.
void FakeServer::advanceLevel(UserDB& r, int wonLevel) {
    int last = 0;
    bool atEpisodeEnd = false;
    std::optional<int> firstEpisodeEnd;
    for (const auto& e : LocalSettings::episodes()) {
        if (!e.is_object()) continue;
        const int max = intParam(e, "max");
        last = std::max(last, max);
        if (max == r.level) atEpisodeEnd = true;
        if (intParam(e, "episode") == 1) firstEpisodeEnd = max;
    }
    // With episodes ending at 10, 20 and 30, winning level 10 as the newest opens 11, winning 20
    // opens nothing, and 30 is the last. Replaying an older level fails the first test. Without a
    // first episode firstEpisodeEnd is empty and equals no level.
    if (wonLevel == r.level && r.level < last && (!atEpisodeEnd || r.level == firstEpisodeEnd)) ++r.level;
}

json FakeServer::onSave(const json& params) {
    UserDB r = getUserDB();
    json changed = json::object();
    // The pairs hold pointers into r, so writing through flag changes the record itself.
    for (auto [key, flag] : {std::pair{"sound", &r.sound}, std::pair{"music", &r.music}}) {
        const json* v = ConvertHelper::find(params, key);
        // Only numbers and booleans count; a text or null leaves the setting alone and out of the
        // answer.
        if (!v || !(v->is_number() || v->is_boolean())) continue;
        *flag = !ConvertHelper::isFalsy(v);
        changed[key] = *flag;
    }
    // Any non-zero value spends one booster, whatever the value.
    for (int id = 1; id <= 3; ++id) {
        const std::string key = "booster_" + std::to_string(id);
        if (ConvertHelper::isFalsy(ConvertHelper::find(params, key))) continue;
        r.addBoosters(id, -1);
        changed[key] = *r.booster(id);
    }
    // The answer holds only the fields that changed, boosters with their new count. If none did,
    // nothing is written and "user" is empty.
    if (!changed.empty()) putUserDB(r);
    return {{"user", std::move(changed)}};
}

json FakeServer::onBonus(const json& params) {
    UserDB r = getUserDB();
    int random = 0, day = 0, invite = 0;
    // A day of 0 or less means no bonus is due: the three prizes stay 0 and the answer gives the
    // coins as they are. On day 3 a draw of 0.15 with an invite adds 10 + 10 + 5 = 25 coins.
    if (const int bonusDay = r.getBonusDay(); bonusDay > 0) {
        random = randomBonus(platform::Random::next01());
        day = dayBonus(bonusDay);
        const json* inv = ConvertHelper::find(params, "invite");
        invite = inv && ((inv->is_boolean() && inv->get<bool>()) || (inv->is_number() && *inv == 1)) ? 5 : 0;
        r.addCoins(static_cast<int64_t>(random) + day + invite);
        r.bonus = UserDB::now();
        // The chain goes on from the day just taken: after a missed day that is day 1, whatever the
        // counter said before.
        r.bonus_day = bonusDay + 1;
        putUserDB(r);
    }
    // bonus_day goes out as 0 in either case, although the record may hold the next day of the
    // chain.
    return {{"random_bonus", random},
            {"day_bonus", day},
            {"invite_bonus", invite},
            {"user", {{"coins", r.coins}, {"bonus_day", 0}}}};
}

json FakeServer::onBonusMoves(const json&) {
    UserDB r = getUserDB();
    // The time is renewed only when the bonus is due, so asking too early does not push it back.
    // The answer is the same either way.
    if (r.isBonusMoves()) {
        r.bonus_moves = UserDB::now();
        putUserDB(r);
    }
    return {{"user", {{"bonus_moves", 0}}}};
}

json FakeServer::onBonusBooster(const json& params) {
    UserDB r = getUserDB();
    if (r.isBonusBooster()) {
        // An unknown booster would use up the day's free booster for nothing.
        if (r.addBoosters(intParam(params, "booster_id"), 1)) {
            r.bonus_booster = UserDB::now();
            putUserDB(r);
        } else {
            AppLog::tr("[FakeServer] me/bonus_booster :: no booster",
                       ConvertHelper::textForm(ConvertHelper::find(params, "booster_id")));
        }
    }
    // The counts are sent even when no booster was given, so the caller then sees them unchanged.
    json user = r.boostersObject();
    user["bonus_booster"] = 0;
    return {{"user", std::move(user)}};
}

json FakeServer::onPaymentProduct(const json& params) {
    const int id = intParam(params, "id");
    const json* products = ConvertHelper::find(LocalSettings::store(), "products");
    const json* product = products ? getObjectById(*products, id) : nullptr;
    if (!product || !product->is_object()) {
        AppLog::tr("[FakeServer] payment/product :: no product", id);
        return json::object();
    }
    const json* typeValue = ConvertHelper::find(*product, "type");
    const std::string type = typeValue && typeValue->is_string() ? typeValue->get<std::string>() : "";
    const int quantity = intParam(*product, "quantity");
    const int boosterId = intParam(*product, "booster_id");
    const int given = intParam(params, "product_coins");
    // A non-zero product_coins takes the place of the product's own price: with coins at 30, a
    // given 20 makes the price 20, while 0 or a missing value leaves 30.
    const int price = given != 0 ? given : intParam(*product, "coins");

    const bool sold = type == "lives" || type == "boosters" || type == "refresh" || type == "moves" ||
                      type == "seconds" || type == "episodes";
    if (!sold) return json::object();  // "earn" is no good for coins here
    // A price of 0 or less would give goods away, or coins back with them.
    if (price <= 0 || (type == "boosters" && (boosterId < 1 || boosterId > 3))) {
        AppLog::tr("[FakeServer] payment/product :: refused product", id, "at price", price);
        return json::object();
    }

    UserDB r = getUserDB();
    // Having exactly the price is enough and leaves 0 coins. The refusal carries an "error" and no
    // "user", and nothing has been changed by then.
    if (r.coins < price) return {{"error", ERROR_NOT_ENOUGH_COINS}};
    r.addCoins(-static_cast<int64_t>(price));
    json user{{"coins", r.coins}};
    // For "refresh", "moves" and "seconds" only the coins change in the record, so the answer
    // holds just the coins.
    if (type == "lives") {
        r.addLives(quantity);
        user["lives"] = r.getLives().toObject();
    } else if (type == "boosters") {
        r.addBoosters(boosterId, quantity);
        user.update(r.boostersObject());
    } else if (type == "episodes") {
        // This is the step advanceLevel leaves out at the end of a later episode: with ends at 10,
        // 20 and 30 it takes the player from 20 to 21.
        ++r.level;
        user["level"] = r.level;
    }
    // Payment and goods are stored in one write, so neither is kept without the other.
    putUserDB(r);
    return {{"user", std::move(user)}};
}

json FakeServer::onPaymentMobileProduct(const json& params) {
    UserDB r = getUserDB();
    // The quantity is added as coins without looking up a product; when it is 0 or missing,
    // nothing is written and the answer gives the present coins.
    if (const int quantity = intParam(params, "quantity"); quantity != 0) {
        r.addCoins(quantity);
        putUserDB(r);
    }
    return {{"user", {{"coins", r.coins}}}};
}
