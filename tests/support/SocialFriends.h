#pragma once
#include <memory>
#include <string>

#include "managers/Friends.h"
#include "netuser/Friend.h"

// A friend as the social network reports him: his network id and names.
inline std::shared_ptr<Friend> socialFriend(const std::string& id, const std::string& first = {},
                                            const std::string& last = {}) {
    auto f = std::make_shared<Friend>();
    nlohmann::json record = {{"id", id}};
    if (!first.empty()) record["first_name"] = first;
    if (!last.empty()) record["last_name"] = last;
    f->loadFromObject(record);
    return f;
}

// The same friend added to the friends who play the game.
inline void addAppFriend(const std::string& id, const std::string& first = {}, const std::string& last = {}) {
    Friends::addAppFriend(socialFriend(id, first, last));
}
