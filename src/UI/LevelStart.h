#pragma once
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

// Starting the player's level, as the lobby's Play Now and the level card do it: the record is
// checked first, since the game server takes a life on "level/start" and a level that cannot be
// built must cost none; then "level/start", and on its answer the level screen with the answer's
// second-seed flag.
namespace LevelStart {

// False, with a log line under the caller's tag, for a record the level screen would refuse.
bool playable(const std::shared_ptr<nlohmann::json>& record, const std::string& tag);

// Sends "level/start" for the record without a screen blocker of its own (the caller shows the
// transition loader) and starts the level screen on the answer; onStarted runs then, onFail when
// the server refuses.
void send(std::shared_ptr<nlohmann::json> record, std::function<void()> onStarted = {},
          std::function<void()> onFail = {});

}  // namespace LevelStart
