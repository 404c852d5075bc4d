/*
 * Surrounds the connectors with scripted VK and sharing layers and builds the accounts from which
 * those layers answer. SetUp() clears the static state, installs both layers and gives the shell a
 * fresh player; a test then starts a connector and calls settle() to run the answers. Another VK
 * account comes from overriding fixture() or from putting a new scripted layer into vk.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "managers/Friends.h"
#include "net/Connection.h"
#include "net/LocalConnection.h"
#include "net/social/PlayerShell.h"
#include "net/social/SNConnection.h"
#include "netuser/PlayerDataFixture.h"
#include "platform/standins/facebook/ScriptedSocialSdk.h"
#include "platform/standins/vk/ScriptedVkSdk.h"

// No network in use, empty friend lists, an in-memory device store, scripted VK and social sharing
// layers and a fresh player record that the client shell hands to the connectors.
class SocialFixture : public PlayerDataFixture {
  protected:
    void SetUp() override {
        PlayerDataFixture::SetUp();
        LocalConnection::openInMemory();
        SNConnection::reset();
        Friends::reset();
        // fixture() is virtual, and SetUp() runs after construction, so an override in a derived
        // class takes effect here.
        vk = std::make_shared<platform::ScriptedVkSdk>(fixture());
        platform::VkSdk::setInstance(vk);
        fb = std::make_shared<platform::ScriptedSocialSdk>(fbFixture());
        platform::SocialSdk::setInstance(fb);
        player = std::make_unique<User>();
        auto s = std::make_shared<PlayerShell>();
        s->me = player.get();
        Connection::setShell(s);
    }
    // The shell is cleared before player is released, because it holds only a raw pointer to it.
    void TearDown() override {
        SNConnection::reset();
        // SetUp() makes no such call, so a hook set by a test is removed here.
        SNConnection::setLoginListenerArm({});
        Friends::reset();
        platform::VkSdk::setInstance(nullptr);
        platform::SocialSdk::setInstance(nullptr);
        Connection::setShell(nullptr);
        player.reset();
        vk.reset();
        fb.reset();
        LocalConnection::reset();
        PlayerDataFixture::TearDown();
    }

    // Friends 1 and 2 play, yet "friends" names all three, so the connector has to take out the
    // overlap itself.
    virtual nlohmann::json fixture() const {
        return {{"profile",
                 {{"id", 77},
                  {"first_name", "Ann"},
                  {"last_name", "Lee"},
                  {"photo_100", "http://p/77"},
                  {"sex", 1}}},
                {"app_friends", {1, 2}},
                {"friends", {profile(1), profile(2), profile(3)}}};
    }
    // Facebook profiles carry their photo inside `picture`.
    static nlohmann::json fbFixture() {
        // Unlike in fixture(), the friend lists have nobody in common: 1 and 2 play, 3 and 4 can
        // be invited. The player's id is a string here and a number there.
        return {{"profile",
                 {{"id", "77"},
                  {"first_name", "Ann"},
                  {"last_name", "Lee"},
                  {"picture", {{"data", {{"url", "http://p/77"}}}}},
                  {"locale", "en_GB"}}},
                {"app_friends", {profile(1), profile(2)}},
                {"invitable_friends", {profile(3), profile(4)}}};
    }
    // The id is a number, while the friend lists report ids as strings, so the connector has to
    // convert it.
    static nlohmann::json profile(int id) {
        return {{"id", id}, {"first_name", "F" + std::to_string(id)}, {"last_name", "L"}, {"sex", 2}};
    }
    // The last id is from + count - 1: profiles(3, 998) ends at 1000.
    static nlohmann::json profiles(int from, int count) {
        auto out = nlohmann::json::array();
        for (int i = 0; i < count; ++i) out.push_back(profile(from + i));
        return out;
    }
    static nlohmann::json ids(int from, int count) {
        auto out = nlohmann::json::array();
        for (int i = 0; i < count; ++i) out.push_back(from + i);
        return out;
    }

    // Runs every answer that is due, and those they start.
    static void settle() {
        // An answer can queue further ones, so the pending count is read again on each round. The
        // limit of 100 steps of 1 ms keeps a test from hanging on work that keeps queueing itself;
        // anything due later stays pending.
        for (int i = 0; i < 100 && platform::Clocks::runtime().pendingCount(); ++i)
            platform::Clocks::runtime().advanceMs(1);
    }

    static std::vector<std::string> userIds(const Friends::FriendList& list) {
        std::vector<std::string> out;
        for (const auto& f : list) out.push_back(f->userId());
        return out;
    }

    // Assigning a new object here does not install it as the shared instance. A connector has to
    // be given it directly, or setInstance() called again.
    std::shared_ptr<platform::ScriptedVkSdk> vk;
    std::shared_ptr<platform::ScriptedSocialSdk> fb;
    std::unique_ptr<User> player;
};
