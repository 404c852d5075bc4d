/*
 * Keeps one person's data and passes changes on. loadFromObject reads a JSON object key by key and
 * hands coins, level, sound, music and lives to the setters, which for a record that is not
 * passive also fire events or call Episodes and the shell. setLifes and setRecoveryLifeTime drive
 * each other: missing lives start a countdown, and its end adds a life through setLifes, until the
 * maximum is reached. Pictures take a separate path, from userpic through the shell's loader to
 * the views waiting under the same address.
 */
#include "netuser/User.h"

#include <algorithm>
#include <climits>

#include "AppLog.h"
#include "fakeServerPkg/ModelsDB/UserDB.h"
#include "managers/Episodes.h"
#include "utils/ConvertHelper.h"

namespace {

using nlohmann::json;

std::shared_ptr<UserShell>& shellSlot() {
    static std::shared_ptr<UserShell> slot;
    return slot;
}

// A key whose value is null counts as absent, so a malformed answer never blanks a field.
const json* present(const json& obj, const char* key) {
    const auto it = obj.find(key);
    return it == obj.end() || it->is_null() ? nullptr : &*it;
}

bool isScalar(const json& v) {
    return v.is_string() || v.is_number() || v.is_boolean();
}

// Writes out only on success, so a caller may try several keys on one field and the last usable
// one wins. Numbers and booleans are accepted and turned to text.
bool readText(const json& obj, const char* key, std::string& out) {
    const json* v = present(obj, key);
    if (!v) return false;
    if (!isScalar(*v)) {
        AppLog::tr("[User] loadFromObject :: skipped a bad value of", key);
        return false;
    }
    out = platform::toText(*v);
    return true;
}

bool readInt(const json& obj, const char* key, int& out) {
    const json* v = present(obj, key);
    if (!v) return false;
    // Values that isBeyondInt reports are refused, and out then keeps what it had, so callers may
    // read their unset v only after true.
    if (!isScalar(*v) || ConvertHelper::isBeyondInt(*v)) {
        AppLog::tr("[User] loadFromObject :: skipped a bad value of", key);
        return false;
    }
    // A switch counts as a number (true is 1), as the servers send "bonus_moves" either way.
    out = v->is_boolean() ? static_cast<int>(v->get<bool>()) : ConvertHelper::getAsInt(*v);
    return true;
}

// The servers send their switches as 1/0 or true/false.
bool isOn(const json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() == 1;
    return v.is_string() && v.get<std::string>() == "1";
}

std::string languageOf(const std::string& locale) {
    // "ru_RU" gives "ru"; with no underscore find returns npos and substr keeps the whole text. A
    // language outside the list, such as "de", becomes "en".
    const std::string lang = locale.substr(0, locale.find('_'));
    const auto& langs = User::AVAILABLE_LANGUAGES;
    return std::find(langs.begin(), langs.end(), lang) != langs.end() ? lang : "en";
}

// The prefix must be given in lower case, since only s is lowered. The cast matters because
// tolower is undefined for negative char values other than EOF.
bool startsWithNoCase(const std::string& s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// Placeholder pictures of the networks ("stub", "camera") and anything that is not a web address
// get the default avatar; only http(s) addresses are ever loaded.
bool isLoadablePhoto(const std::string& url) {
    if (url.empty() || url.find("stub") != std::string::npos || url.find("camera") != std::string::npos)
        return false;
    return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://");
}

}  // namespace

User::User() : _passive(false), _bonusReadyDay(UserDB::today()) {}

User::User(Passive) : _passive(true), _bonusReadyDay(UserDB::today()) {}

User::~User() {
    _recoveryTimer.cancel();
}

platform::EventDispatcher<UserEvent>& User::dispatcher() {
    static platform::EventDispatcher<UserEvent> d;
    return d;
}

void User::dispatch(const std::string& type, nlohmann::json params) {
    dispatcher().dispatch(type, UserEvent(type, std::move(params)));
}

void User::setShell(std::shared_ptr<UserShell> shell) {
    shellSlot() = std::move(shell);
}

UserShell& User::shell() {
    static UserShell standIn;
    auto& s = shellSlot();
    return s ? *s : standIn;
}

void User::loadFromObject(const json& obj) {
    if (!obj.is_object()) return;
    // Later keys overwrite earlier ones: with both "id" and "user_id" present, the value of
    // "user_id" stays.
    for (const char* key : {"id", "uid", "user_id"}) readText(obj, key, _userId);
    readText(obj, "first_name", _firstName);
    readText(obj, "last_name", _lastName);
    readText(obj, "gender", _gender);
    readText(obj, "sex", _gender);
    if (std::string locale; readText(obj, "locale", locale)) _locale = languageOf(locale);
    for (const char* key : {"pic_1", "pic_2", "photo_50", "photo_100"}) readText(obj, key, _photoSmall);
    if (const json* picture = present(obj, "picture"); picture && picture->is_object())
        if (const json* data = present(*picture, "data"); data && data->is_object())
            readText(*data, "url", _photoSmall);
    readText(obj, "internal_id", _internalId);
    // Setters fire their events during the merge, so a listener to the coins event still sees the
    // old level, lives and boosters.
    if (int v; readInt(obj, "coins", v)) setCoins(v);
    if (int v; readInt(obj, "level", v)) setLevel(v);
    if (int v; readInt(obj, "bonus_day", v)) {
        _bonusReady = v;
        _bonusReadyDay = UserDB::today();
        if (!_passive) dispatch(UserEvent::BONUS_UPDATE);
    }
    if (const json* v = present(obj, "music")) setMusic(isOn(*v));
    if (const json* v = present(obj, "sound")) setSound(isOn(*v));
    if (const json* v = present(obj, "etasks"); v && v->is_array()) {
        _etasks.clear();
        for (const json& flag : *v) _etasks.push_back(ConvertHelper::getAsInt(flag));
    }
    if (const json* v = present(obj, "earn")) _earn = isOn(*v);
    if (const json* v = present(obj, "lives")) mergeLives(*v);
    readInt(obj, "bonus_moves", _bonusMoves);
    readInt(obj, "bonus_booster", _bonusBooster);
    updateBoostersCount(obj);
}

void User::mergeLives(const json& lives) {
    if (!lives.is_object()) {
        AppLog::tr("[User] loadFromObject :: lives is not an object:", lives);
        return;
    }
    int count = 0, timer = 0;
    // The count goes first: setLifes may start a countdown of 900 seconds, which the timer sent by
    // the server must then replace. With count 3 and timer 120, the wait ends up at 120.
    if (readInt(lives, "count", count)) setLifes(count);
    if (!readInt(lives, "timer", timer)) return;
    // Lives missing with no time left to wait means the next one is due now. Stopping the countdown
    // here, as a plain store of the timer would, leaves the lives short until the next answer.
    if (!_passive && timer <= 0 && _lifes < MAX_LIFES) {
        // With count 2 and timer 0 this makes 3 lives and, as 3 is below 5, starts the next
        // countdown of 900 seconds.
        onRecoveryTimerComplete();
        return;
    }
    setRecoveryLifeTime(timer);
}

int User::boosterCount(int boosterId) const {
    const auto it = _boosters.find(boosterId);
    return it == _boosters.end() ? 0 : it->second;
}

void User::setCoins(int value) {
    _coins = value;
    if (!_passive) dispatch(UserEvent::COINS_UPDATE);
}

void User::setLevel(int value) {
    _level = value;
    if (!_passive) Episodes::updateCurrentEpisode(value);
}

void User::setSound(bool value) {
    _sound = value;
    if (!_passive && !value) shell().stopAllSounds();
}

void User::setMusic(bool value) {
    // playMusic is called for on and off alike, so a merge repeating the current value must stop
    // here to leave the music undisturbed.
    if (value == _music) return;
    _music = value;
    if (!_passive) shell().playMusic();
}

void User::setLifes(int value) {
    _lifes = value;
    if (_passive) return;
    // Clamped before the countdown's events, whose listeners read the record too.
    _lifes = std::min(_lifes, MAX_LIFES);
    // A countdown already running is left alone, so losing another life does not lengthen the
    // wait. A value of 7 is stored as 5 and ends the countdown.
    if (value < MAX_LIFES && _recoveryLifeTime <= 0)
        setRecoveryLifeTime(RECOVERY_TIME);
    else if (value >= MAX_LIFES)
        setRecoveryLifeTime(0);
    dispatch(UserEvent::LIFES_UPDATE);
}

void User::setRecoveryLifeTime(int seconds) {
    if (_passive) return;
    _recoveryLifeTime = seconds;
    _recoveryTimer.cancel();
    // A new number is taken even when the countdown is only being stopped, so a tick whose
    // listener stops it does not go on to add a life.
    const int generation = ++_recoveryGeneration;
    if (seconds <= 0) {
        dispatch(UserEvent::RECOVERY_TIMER_COMPLETE);
        return;
    }
    _recoveryTicks = 0;
    _recoveryTimer = platform::Clocks::runtime().everyMs(1000, seconds, _life.guard([this, generation] {
        const int left = _recoveryLifeTime - ++_recoveryTicks;
        dispatch(UserEvent::RECOVERY_TIMER_UPDATE, {{"currentTime", left}});
        // A listener may have set the countdown anew; this one is then over.
        if (generation == _recoveryGeneration && left <= 0) onRecoveryTimerComplete();
    }));
}

int User::recoveryTimeLeft() const {
    return _recoveryLifeTime > 0 ? std::max(0, _recoveryLifeTime - _recoveryTicks) : 0;
}

void User::onRecoveryTimerComplete() {
    _recoveryTimer.cancel();
    ++_recoveryGeneration;
    dispatch(UserEvent::RECOVERY_TIMER_COMPLETE);
    // Must be zeroed before setLifes, which starts the next countdown only when none is recorded
    // as running. At 2 lives the call gives 3 and a new wait of 900; at 4 it gives 5 and no wait.
    _recoveryLifeTime = 0;
    setLifes(_lifes < INT_MAX ? _lifes + 1 : _lifes);
    AppLog::tr("[User] onRecoveryTimerComplete ::", _lifes);
}

void User::updateBoostersCount(const json& obj) {
    if (!obj.is_object()) return;
    bool any = false;
    for (int id = 1; id <= 3; ++id) {
        const std::string key = "booster_" + std::to_string(id);
        if (int v; readInt(obj, key.c_str(), v)) {
            _boosters[id] = v;
            any = true;
            // Example with a count of 10: the loan makes it 11, the server's 10 overwrites that,
            // and a later removeTutorBooster must leave 10 and not take it down to 9.
            if (_testBooster > 0 && id == _lentBooster) {
                AppLog::tr("[User] updateBoostersCount :: merged counts end the loan of booster", id);
                _testBooster = 0;
            }
        }
    }
    if (any && !_passive) dispatch(UserEvent::BOOSTERS_UPDATE);
}

bool User::isBoosterOpened(int boosterId) const {
    // The hamster opens after episode 1, the old man after 2, the cat after 3.
    return boosterId >= 1 && boosterId <= 3 && Episodes::currentUserEpisode() > boosterId;
}

void User::addTutorBooster(int boosterId) {
    _testBooster = 1;
    _lentBooster = boosterId;
    _boosters[boosterId] += 1;
    if (!_passive) dispatch(UserEvent::BOOSTERS_UPDATE);
}

void User::removeTutorBooster(int boosterId) {
    if (_testBooster <= 0) return;
    _boosters[boosterId] = std::max(0, _boosters[boosterId] - _testBooster);
    _testBooster = 0;
    if (!_passive) dispatch(UserEvent::BOOSTERS_UPDATE);
}

std::shared_ptr<UserPhotoView> User::userpic() {
    auto view = shell().newPhotoView();
    if (!view) return nullptr;
    const std::string url = _photoSmall;
    if (!isLoadablePhoto(url)) {
        view->addDefaultAva();
        return view;
    }
    if (auto texture = shell().getTexture(url)) {
        view->addPhoto(texture);
        return view;
    }
    view->addLoadingAnimation();
    // The view is queued before the load is asked for, so a load that finishes at once still finds
    // it.
    _waitingViews[url].push_back(view);
    // One load per address at a time: a view asked for meanwhile waits for the same picture.
    if (_loading.insert(url).second) {
        shell().loadPicture(url, _life.guard([this, url](UserShell::Picture p) { onPhotoLoaded(url, p); }),
                            _life.guard([this, url] { onPhotoFailed(url); }));
    }
    return view;
}

void User::onPhotoLoaded(const std::string& url, const UserShell::Picture& picture) {
    // Cleared before anything else, so a later userpic call for this address can start a new load,
    // even after an answer that was no picture.
    _loading.erase(url);
    if (!picture) return;  // not a picture: the views go on waiting for the next load
    auto texture = shell().getTexture(url);
    if (!texture) texture = shell().addTexture(url, picture);
    // The list is moved out and its entry erased before the views are called, so a call back into
    // userpic can queue new views without disturbing this loop.
    auto waiting = std::move(_waitingViews[url]);
    _waitingViews.erase(url);
    for (const auto& weak : waiting) {
        const auto view = weak.lock();
        if (!view || view->isDestroyed()) continue;
        view->removeLoadingAnimation();
        if (texture)
            view->addPhoto(texture);
        else
            view->addDefaultAva();
    }
}

// A failed load destroys the waiting views instead of giving them the default avatar. The address
// leaves _loading, so the next userpic call tries again.
void User::onPhotoFailed(const std::string& url) {
    _loading.erase(url);
    auto waiting = std::move(_waitingViews[url]);
    _waitingViews.erase(url);
    for (const auto& weak : waiting)
        if (const auto view = weak.lock(); view && !view->isDestroyed()) view->destroyUserPhoto();
}
