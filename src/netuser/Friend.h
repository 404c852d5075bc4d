#pragma once
#include <optional>
#include <vector>

#include "netuser/User.h"

// A friend from a social network. Passive: its setters only store, its merge fires no event and
// touches neither the sounds, the music nor the player's current episode, and it runs no countdown.
class Friend : public User {
  public:
    struct CompletedLevel {
        int levelId = 0;
        std::optional<int> score;  // none where the server sent null
    };

    Friend() : User(Passive{}) {}

    // The merge of User, then "levels_completed".
    void loadFromObject(const nlohmann::json& obj) override;

    const std::vector<CompletedLevel>& levelsCompleted() const { return _levelsCompleted; }
    // The first entry of the level that carries a score, or none.
    std::optional<CompletedLevel> getCompletedLevel(int levelId) const;

    bool checked() const { return _checked; }
    void setChecked(bool value) { _checked = value; }
    bool isEmpty() const { return _isEmpty; }
    void setIsEmpty(bool value) { _isEmpty = value; }

  private:
    std::vector<CompletedLevel> _levelsCompleted;
    bool _checked = false;
    bool _isEmpty = false;
};
