/*
 * Turns JSON into the player's record and back, and works out lives and daily offers from stored
 * moments. Small readers leave a field untouched when its key is missing or null, so partial
 * objects can be merged. Lives are a single timestamp: spending pushes it later, adding pulls it
 * earlier, and getLives turns its distance from now() into a count and a timer. Time questions go
 * through now(), so an installed clock governs the whole record.
 */
#include "fakeServerPkg/ModelsDB/UserDB.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>

#include "platform/store/KeyValueStore.h"
#include "utils/ConvertHelper.h"

namespace {

using nlohmann::json;

UserDB::Clock& clockSlot() {
    static UserDB::Clock c;
    return c;
}

const json* field(const json& obj, const char* key) {
    const json* v = ConvertHelper::find(obj, key);
    return v && !v->is_null() ? v : nullptr;
}

void readText(const json& obj, const char* key, std::string& out) {
    const json* v = field(obj, key);
    if (!v) return;
    if (v->is_string())
        out = v->get<std::string>();
    else if (v->is_number())
        out = ConvertHelper::textForm(v);  // social ids may come as numbers
}

// A list or a record where a number belongs, or a number no count holds, is a broken answer: the
// stored count stays, as the player record's does, rather than turning into 0 or some other count.
bool isCount(const json* v) {
    return v && !v->is_object() && !v->is_array() && !v->is_binary() && !ConvertHelper::isBeyondInt(*v);
}

void readInt(const json& obj, const char* key, int& out) {
    if (const json* v = field(obj, key); isCount(v)) out = ConvertHelper::toInt(*v);
}

// On for 1 or true, as both servers send the flags.
void readFlag(const json& obj, const char* key, bool& out) {
    // Any other value that is present, such as 2 or a text, switches the flag off.
    if (const json* v = field(obj, key))
        out = (v->is_boolean() && v->get<bool>()) || (v->is_number() && v->get<double>() == 1);
}

void readDate(const json& obj, const char* key, int64_t& out) {
    if (const json* v = field(obj, key); v && platform::StoredDate::is(*v))
        out = platform::StoredDate::ms(*v);
}

// The fields that every way of filling a record takes alike.
void copyCommon(UserDB& r, const json& obj) {
    // An empty or placeholder id would throw the player's identity away.
    std::string id;
    readText(obj, "external_id", id);
    if (!UserDB::isNoId(id)) r.external_id = std::move(id);
    readText(obj, "platform", r.platform);
    readText(obj, "locale", r.locale);
    readText(obj, "gender", r.gender);
    readText(obj, "name", r.name);
    readInt(obj, "coins", r.coins);
    readInt(obj, "level", r.level);
    readInt(obj, "booster_1", r.booster_1);
    readInt(obj, "booster_2", r.booster_2);
    readInt(obj, "booster_3", r.booster_3);
    readFlag(obj, "sound", r.sound);
    readFlag(obj, "music", r.music);
    readDate(obj, "bonus", r.bonus);
    readDate(obj, "bonus_moves", r.bonus_moves);
    readDate(obj, "bonus_booster", r.bonus_booster);
}

// Callers widen to 64 bits before adding, so a sum past the int range is cut instead of wrapping:
// 2147483640 plus 100 ends at 2147483647.
int clampToInt(int64_t v, int lowest) {
    constexpr int64_t highest = std::numeric_limits<int>::max();
    return static_cast<int>(v < lowest ? lowest : v > highest ? highest : v);
}

// The number of the local calendar day that holds the moment; DST-proof, as it never adds hours.
int64_t localDay(int64_t ms) {
    // Integer division truncates toward zero, so moments before the epoch are shifted by 999 to
    // round down: -1 ms falls in second -1, not 0.
    const std::time_t t = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    std::tm lt{};
    localtime_r(&t, &lt);
    using namespace std::chrono;
    const year_month_day ymd{year{lt.tm_year + 1900}, month{static_cast<unsigned>(lt.tm_mon + 1)},
                             day{static_cast<unsigned>(lt.tm_mday)}};
    // Counting dates as days since 1970-01-01 makes neighbours differ by exactly 1, even across a
    // year's end, which getBonusDay relies on.
    return sys_days{ymd}.time_since_epoch().count();
}

std::string utcText(int64_t ms) {
    const int64_t secs = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    const std::time_t t = static_cast<std::time_t>(secs);
    std::tm u{};
    gmtime_r(&t, &u);
    char buf[96];
    // As secs is rounded down, the remainder is 0 to 999 even before the epoch: -1 ms prints as
    // 23:59:59.999.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", u.tm_year + 1900, u.tm_mon + 1,
                  u.tm_mday, u.tm_hour, u.tm_min, u.tm_sec, static_cast<int>(ms - secs * 1000));
    return buf;
}

}  // namespace

void UserDB::setClock(Clock clock) {
    clockSlot() = std::move(clock);
}

int64_t UserDB::now() {
    if (const auto& c = clockSlot()) return c();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t UserDB::today() {
    return localDay(now());
}

UserDB::UserDB() {
    const int64_t t = now();
    // One clock reading serves all four dates. Lives due now means the record starts full, while
    // bonuses dated today mean no daily offer is open until the next local day.
    lives = bonus = bonus_moves = bonus_booster = t;
}

void UserDB::loadFromObject(const json& obj) {
    if (!obj.is_object()) return;
    copyCommon(*this, obj);
    if (const json* v = field(obj, "lives")) {
        if (platform::StoredDate::is(*v)) {
            lives = platform::StoredDate::ms(*v);
        } else if (const json* c = field(*v, "count"); v->is_object() && isCount(c)) {
            // A pair without its count says nothing of the lives; a missing timer means the next
            // life is due now.
            const int64_t count = ConvertHelper::toInt(*c);
            const json* t = field(*v, "timer");
            const int64_t timer = isCount(t) ? ConvertHelper::toInt(*t) : 0;
            // The lives still due are 4 - count whole ones plus the one running: count 3 and timer
            // 600 give 900000 + 600000 ms, which getLives reads back as {3, 600}. A full pair {5,
            // 0} lands one recovery in the past, which also reads as full.
            lives = now() + (4 - count) * TIME_RECOVERY + timer * 1000;
            capLives();
        }
    }
}

bool UserDB::capLives() {
    const int64_t latest = now() + MAX_LIVES * TIME_RECOVERY;
    if (lives <= latest) return false;
    lives = latest;
    return true;
}

void UserDB::setVars(const json& obj) {
    if (!obj.is_object()) return;
    copyCommon(*this, obj);
    readInt(obj, "bonus_day", bonus_day);
    // No cap is applied here: a date too far ahead stays in the field until capLives, addLives or
    // subLives trims it, and getLives only limits what it reports.
    readDate(obj, "lives", lives);
}

json UserDB::toObject() const {
    using platform::StoredDate;
    json o = boostersObject();
    o.update({{"external_id", external_id},
              {"name", name},
              {"locale", locale},
              {"gender", gender},
              {"coins", coins},
              {"level", level},
              {"sound", sound},
              {"music", music},
              {"bonus_day", bonus_day},
              {"platform", platform},
              {"lives", StoredDate::make(lives)},
              {"bonus", StoredDate::make(bonus)},
              {"bonus_moves", StoredDate::make(bonus_moves)},
              {"bonus_booster", StoredDate::make(bonus_booster)}});
    return o;
}

json UserDB::toSyncObject() const {
    json o = toObject();
    // The dates are overwritten one by one, so a date field added to toObject needs its own line
    // here too.
    o["lives"] = utcText(lives);
    o["bonus"] = utcText(bonus);
    o["bonus_moves"] = utcText(bonus_moves);
    o["bonus_booster"] = utcText(bonus_booster);
    return o;
}

// Rounded up, so that while a life is missing the timer runs from 900 down to 1 and reaches 0 only
// together with the count reaching five: a pair {4, 0} would show a full countdown already over.
UserDB::Lives UserDB::getLives() const {
    const int64_t d = std::min(lives - now(), MAX_LIVES * TIME_RECOVERY);
    if (d <= 0) return {MAX_LIVES, 0};
    // With 1000000 ms to go, one whole recovery and part of another are due: missing is 2, inLife
    // is 100000, and the result is {3, 100}.
    const int64_t missing = (d + TIME_RECOVERY - 1) / TIME_RECOVERY;
    const int64_t inLife = d - (missing - 1) * TIME_RECOVERY;  // 1 .. TIME_RECOVERY
    return {static_cast<int>(MAX_LIVES - missing), static_cast<int>((inLife + 999) / 1000)};
}

void UserDB::addLives(int n) {
    const int64_t full = now() + MAX_LIVES * TIME_RECOVERY;
    // A moment beyond a full refill is brought back to it first, or the added lives would be lost
    // in the excess. Below that, shifting by whole recoveries keeps the running timer.
    if (lives > full)
        lives = full - n * TIME_RECOVERY;
    else
        lives -= n * TIME_RECOVERY;
}

void UserDB::subLives(int n) {
    const int64_t t = now();
    // Spending counts from now when lives are already full, since an old moment could absorb the
    // cost. Full since 10:00 and spent at 12:00, one life is back at 12:15.
    lives = (lives > t ? lives : t) + n * TIME_RECOVERY;
    capLives();
}

int UserDB::getBonusDay() const {
    const int64_t today = localDay(now());
    const int64_t taken = localDay(bonus);
    // The order of these tests matters: a chest taken today, or dated ahead of the clock, hides
    // everything; a finished chain then gives 6 whatever the gap; only then does a missed day
    // restart at 1. With bonus_day 3, taken yesterday gives 3, two days ago gives 1.
    if (taken >= today) return 0;
    if (bonus_day > 5) return 6;
    return taken + 1 == today ? bonus_day : 1;
}

bool UserDB::isBonusMoves() const {
    return localDay(bonus_moves) < localDay(now());
}

bool UserDB::isBonusBooster() const {
    return localDay(bonus_booster) < localDay(now());
}

// Here bonus_day is the computed day and the other two offers are booleans, so this object cannot
// replace the stored form.
json UserDB::toServerProtocol() const {
    json o = boostersObject();
    o.update({{"external_id", external_id},
              {"coins", coins},
              {"level", level},
              {"sound", sound},
              {"music", music},
              {"bonus_day", getBonusDay()},
              {"bonus_moves", isBonusMoves()},
              {"bonus_booster", isBonusBooster()},
              {"lives", getLives().toObject()}});
    return o;
}

void UserDB::addCoins(int64_t n) {
    coins = clampToInt(static_cast<int64_t>(coins) + n, std::numeric_limits<int>::min());
}

// The pointer leads into this record: it must not outlive it, and writes through it bypass the
// clamp in addBoosters.
int* UserDB::booster(int boosterId) {
    switch (boosterId) {
        case 1:
            return &booster_1;
        case 2:
            return &booster_2;
        case 3:
            return &booster_3;
        default:
            return nullptr;
    }
}

bool UserDB::addBoosters(int boosterId, int n) {
    int* count = booster(boosterId);
    if (!count) return false;
    *count = clampToInt(static_cast<int64_t>(*count) + n, 0);
    return true;
}

json UserDB::boostersObject() const {
    return {{"booster_1", booster_1}, {"booster_2", booster_2}, {"booster_3", booster_3}};
}
