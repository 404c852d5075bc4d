#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "netuser/UserEvent.h"
#include "netuser/UserPhotoView.h"
#include "netuser/UserShell.h"
#include "platform/core/Calls.h"
#include "platform/core/EventDispatcher.h"

// The in-memory record of one person of the game. The player's own record announces its changes on
// the static dispatcher and runs the countdown to the next life; a Friend is passive (see Friend).
class User {
  public:
    static constexpr int RECOVERY_TIME = 900;  // seconds of a countdown started by the lives setter
    static constexpr int MAX_LIFES = 5;
    static inline const std::vector<std::string> AVAILABLE_LANGUAGES{"en", "ru"};

    // The player's record.
    User();
    virtual ~User();
    User(const User&) = delete;
    User& operator=(const User&) = delete;

    static platform::EventDispatcher<UserEvent>& dispatcher();
    static void dispatch(const std::string& type, nlohmann::json params = nullptr);
    static void setShell(std::shared_ptr<UserShell> shell);  // nullptr restores the stand-in
    static UserShell& shell();

    // Merges a user object of a server or a profile of a social network; keys in a fixed order, an
    // absent (or null) key leaves its field as it is.
    virtual void loadFromObject(const nlohmann::json& obj);

    const std::string& userId() const { return _userId; }
    const std::string& internalId() const { return _internalId; }
    const std::string& firstName() const { return _firstName; }
    const std::string& lastName() const { return _lastName; }
    std::string fullName() const { return _firstName + " " + _lastName; }
    const std::string& gender() const { return _gender; }
    const std::string& locale() const { return _locale; }
    const std::string& photoSmall() const { return _photoSmall; }
    int coins() const { return _coins; }
    int level() const { return _level; }
    int lifes() const { return _lifes; }
    int maxLifes() const { return MAX_LIFES; }
    int recoveryLifeTime() const { return _recoveryLifeTime; }
    // The seconds left of the life being restored now, 0 while none is.
    int recoveryTimeLeft() const;
    const std::map<int, int>& boosters() const { return _boosters; }
    int boosterCount(int boosterId) const;
    int testBooster() const { return _testBooster; }
    // The booster lent by the tutorial while testBooster is above 0.
    int lentBooster() const { return _lentBooster; }
    int bonusReady() const { return _bonusReady; }
    // The device day on which bonusReady was last merged (or the record made): a later day may have
    // brought the chest back.
    int64_t bonusReadyDay() const { return _bonusReadyDay; }
    int bonusMoves() const { return _bonusMoves; }
    int bonusBooster() const { return _bonusBooster; }
    bool sound() const { return _sound; }
    bool music() const { return _music; }
    const std::vector<int>& etasks() const { return _etasks; }
    bool earn() const { return _earn; }

    void setCoins(int value);
    void setLevel(int value);
    void setSound(bool value);
    void setMusic(bool value);
    void setLifes(int value);
    void setRecoveryLifeTime(int seconds);

    // For booster ids 1 to 3, a key "booster_<id>" sets that count; one event when any was present.
    void updateBoostersCount(const nlohmann::json& obj);
    bool isBoosterOpened(int boosterId) const;
    // The tutorial lends one booster; the confirm bar takes it back instead of spending one. Taking
    // back with nothing lent changes nothing, and counts merged from a server end the loan of
    // their booster: the server never knew of it.
    void addTutorBooster(int boosterId);
    void removeTutorBooster(int boosterId);

    // A new photo view on every call: the default avatar, the registered texture, or a loading
    // animation until the picture arrives. None while the shell has no photo views.
    std::shared_ptr<UserPhotoView> userpic();

  protected:
    struct Passive {};
    explicit User(Passive);
    bool passive() const { return _passive; }

  private:
    void mergeLives(const nlohmann::json& lives);
    void onRecoveryTimerComplete();
    void onPhotoLoaded(const std::string& url, const UserShell::Picture& picture);
    void onPhotoFailed(const std::string& url);

    const bool _passive;
    std::string _userId, _internalId, _firstName, _lastName, _gender;
    std::string _locale = "en";
    std::string _photoSmall;
    int _coins = 5000;
    int _level = 1;
    int _lifes = 2;
    int _recoveryLifeTime = 0;
    std::map<int, int> _boosters{{1, 10}, {2, 10}, {3, 20}};
    int _testBooster = 0;
    int _lentBooster = 0;
    int _bonusReady = 1;
    int64_t _bonusReadyDay;
    int _bonusMoves = 0;
    int _bonusBooster = 0;
    bool _sound = false;
    bool _music = false;
    std::vector<int> _etasks;
    bool _earn = false;

    platform::CallHandle _recoveryTimer;
    int _recoveryTicks = 0;
    int _recoveryGeneration = 0;  // tells a tick of a replaced countdown from the current one

    // Views waiting for a picture, by address; a load is in flight for an address while it is listed
    // in _loading. Views are held weakly: one dropped or destroyed while it waits is left alone.
    std::map<std::string, std::vector<std::weak_ptr<UserPhotoView>>> _waitingViews;
    std::set<std::string> _loading;
    platform::LifeToken _life;
};
