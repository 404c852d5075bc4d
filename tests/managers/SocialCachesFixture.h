#pragma once
#include <memory>
#include <string>
#include <vector>

#include "managers/Challenges.h"
#include "managers/Friends.h"
#include "managers/Requests.h"
#include "net/CommandRecorder.h"
#include "net/Connection.h"
#include "net/social/SNConnection.h"
#include "netuser/PlayerDataFixture.h"
#include "support/SocialFriends.h"

// Empty friend, request and challenge caches, signed in to a social network, a recorder for the server's
// commands and a signed-in player record that the client shell hands out.
class SocialCachesFixture : public PlayerDataFixture {
  protected:
    struct PlayerShell : ConnectionShell {
        User* player() override { return me; }
        User* me = nullptr;
    };

    void SetUp() override {
        PlayerDataFixture::SetUp();
        resetCaches();
        SNConnection::create(SNConnection::PLATFORM_VK);
        server = CommandRecorder::install();
        player = std::make_unique<User>();
        player->loadFromObject({{"id", "me"}, {"first_name", "Ann"}, {"last_name", "Lee"}});
        auto s = std::make_shared<PlayerShell>();
        s->me = player.get();
        Connection::setShell(s);
    }
    void TearDown() override {
        Connection::setShell(nullptr);
        SNConnection::reset();
        resetCaches();
        PlayerDataFixture::TearDown();
    }

    static Friends::FriendPtr friendOf(const std::string& userId) { return socialFriend(userId); }
    // Reports the friends as players and confirms them with the given "me/common" entries.
    static void confirm(const std::vector<std::string>& reported, const nlohmann::json& entries) {
        for (const auto& id : reported) Friends::addAppFriend(friendOf(id));
        Friends::updateFriends(entries);
    }

    // Counts the given event of User's dispatcher.
    int& countEvents(const char* type) {
        auto counter = std::make_shared<int>(0);
        counters.push_back(counter);
        subscriptions.push_back(User::dispatcher().add(type, [counter](const UserEvent&) { ++*counter; }));
        return *counter;
    }

    std::shared_ptr<CommandRecorder> server;
    std::unique_ptr<User> player;
    std::vector<std::shared_ptr<int>> counters;

  private:
    static void resetCaches() {
        Friends::reset();
        Requests::reset();
        Challenges::reset();
    }
};
