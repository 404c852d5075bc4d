/*
 * Limits spawning by tests that must hold together: a configuration exists, enough swaps have
 * passed, and neither the total for the play nor the number on the board is used up. A placement
 * raises both counts and moves the next allowed swap; a removal lowers only the live count, so it
 * gives back none of the total.
 */
#include "logicGame/data/helpers/QuotaCounter.h"

#include <string>

#include "AppLog.h"
#include "utils/ConvertHelper.h"

QuotaCounter::Conf QuotaCounter::readConf(const nlohmann::json& conf) {
    Conf c;
    if (!conf.is_object()) return c;
    c.dencity = intField(conf, "dencity");
    c.max = intField(conf, "max");
    c.count = intField(conf, "count");
    return c;
}

int QuotaCounter::intField(const nlohmann::json& record, const char* name) {
    const nlohmann::json* v = ConvertHelper::find(record, name);
    return v ? ConvertHelper::toInt(*v) : 0;
}

void QuotaCounter::init(const nlohmann::json& conf, const char* owner) {
    if (conf.is_object()) {
        init(readConf(conf));
    } else {
        AppLog::tr(std::string("[") + owner + "] init :: configuration is not an object, nothing spawns:",
                   conf);
        reset();
    }
}

void QuotaCounter::init(const Conf& conf) {
    _conf = conf;
    _live = 0;
    _level = 0;
    _nextMove = conf.dencity;
}

void QuotaCounter::reset() {
    _conf.reset();
    _live = 0;
    _level = 0;
    _nextMove = 0;
}

// With dencity 5, max 3 and count 1, the first placement is allowed from move 5. Placing at move 7
// sets the next to move 12, and even then it waits until the live one is removed.
bool QuotaCounter::canAdd(int movesCount) const {
    return _conf && movesCount >= _nextMove && _level < _conf->max && _live < _conf->count;
}

void QuotaCounter::add(int movesCount) {
    ++_live;
    ++_level;
    _nextMove = movesCount + (_conf ? _conf->dencity : 0);
}

void QuotaCounter::remove() {
    if (_live > 0) --_live;
}
