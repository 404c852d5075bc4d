/*
 * Drives the Levels catalogue through a recorded server: a test starts a load, looks at the
 * recorded command, then answers or fails it by its index in server->calls, so the moment of
 * delivery is in the test's hands. One answer carries levels of several episodes and replaces the
 * whole catalogue, and the load's callback runs after that. The cases cover grouping, the shortcut
 * for an episode already held, overlapping loads, colour shuffling and malformed answers.
 */
#include <gtest/gtest.h>

#include "net/CommandRecorder.h"
#include "netuser/PlayerDataFixture.h"
#include "platform/core/Random.h"

using nlohmann::json;

class LevelsTest : public PlayerDataFixture {
  protected:
    void SetUp() override {
        PlayerDataFixture::SetUp();
        server = CommandRecorder::install();
    }
    // A level list of two episodes: levels 1-2 in episode 1, 6-7 in episode 2; level 6 won.
    static json levelList(int score = 900) {
        // The episodes are interleaved and level 2 names its episode as text, so the expected {1,
        // 2} and {6, 7} show that text and number meet in one group.
        return json::array(
            {{{"id", 1}, {"episode", 1}},
             {{"id", 6}, {"episode", 2}, {"complete", {{"score", score}, {"stars", 2}, {"chest", 0}}}},
             {{"id", 2}, {"episode", "1"}},
             {{"id", 7}, {"episode", 2}}});
    }
    // A null list comes out as an empty vector here, so a test that cares about the difference
    // must ask episodeLevels itself.
    static std::vector<int> ids(int episode) {
        std::vector<int> out;
        if (const auto* records = Levels::episodeLevels(episode))
            for (const auto& r : *records) out.push_back((*r)["id"].get<int>());
        return out;
    }
    std::shared_ptr<CommandRecorder> server;
};

TEST_F(LevelsTest, ALoadGroupsTheListByEpisode) {
    int called = 0;
    Levels::loadLevels(2, [&] { ++called; });
    ASSERT_EQ(server->calls.size(), 1u);
    const auto& call = server->calls[0];
    EXPECT_EQ(call.cmd, "level/list");
    EXPECT_EQ(call.params, json::object());
    EXPECT_FALSE(call.blockScreen);
    EXPECT_FALSE(call.logging);
    EXPECT_EQ(called, 0);

    server->answer(0, levelList());
    EXPECT_EQ(called, 1);
    EXPECT_EQ(ids(1), (std::vector<int>{1, 2}));
    EXPECT_EQ(ids(2), (std::vector<int>{6, 7}));
    EXPECT_EQ(Levels::episodeLevels(3), nullptr);
    EXPECT_TRUE(Levels::isComplete(6));
    EXPECT_FALSE(Levels::isComplete(7));
    // An unknown id counts as not won instead of being an error.
    EXPECT_FALSE(Levels::isComplete(99));
    EXPECT_EQ(Levels::getLevelsByID(99), nullptr);

    // the records are shared: a result written by the level screen is seen by the catalogue
    (*Levels::getLevelsByID(7))["complete"] = {{"score", 10}, {"stars", 1}};
    EXPECT_TRUE(Levels::isComplete(7));
    // Position 1 of episode 2 is level 7; comparing the pointers shows that both lookups lead to
    // one record, not to equal copies.
    EXPECT_EQ(Levels::episodeLevels(2)->at(1), Levels::getLevelsByID(7));
}

TEST_F(LevelsTest, AHeldEpisodeAnswersAtOnceAndAReloadReplacesEverything) {
    // With true as the third argument a load asks the server even for a held episode; the callback
    // may be left empty.
    Levels::loadLevels(2, {}, true);
    server->answer(0, levelList(900));
    (*Levels::getLevelsByID(7))["complete"] = {{"score", 10}};

    int called = 0;
    // Episode 1 arrived with the answer to the load of episode 2, so the callback runs inside this
    // call and no second command goes out.
    Levels::loadLevels(1, [&] { ++called; });
    EXPECT_EQ(called, 1);
    EXPECT_EQ(server->calls.size(), 1u);

    Levels::loadLevels(3, [&] { ++called; });  // not held: asks the server
    EXPECT_EQ(server->calls.size(), 2u);
    EXPECT_EQ(called, 1);
    // This answer has no episode 3 either; the callback still runs, so a caller is not left
    // waiting for an episode that does not exist.
    server->answer(1, levelList(900));
    EXPECT_EQ(called, 2);

    Levels::loadLevels(
        2, [&] { ++called; }, true);
    ASSERT_EQ(server->calls.size(), 3u);
    EXPECT_EQ(ids(2), (std::vector<int>{6, 7}));  // held until the answer comes
    // The new list names level 6 alone: episode 1 and level 7 vanish, and the score goes from 900
    // to 500, so nothing is merged with the old records.
    server->answer(2, json::array({{{"id", 6}, {"episode", 2}, {"complete", {{"score", 500}}}}}));
    EXPECT_EQ(called, 3);
    EXPECT_EQ(ids(1), std::vector<int>{});
    EXPECT_EQ(ids(2), std::vector<int>{6});
    EXPECT_EQ((*Levels::getLevelsByID(6))["complete"]["score"], 500);
}

TEST_F(LevelsTest, OverlappingLoadsCallEveryCallbackOnce) {
    Levels::loadLevels(1, {}, true);
    server->answer(0, levelList());
    std::vector<std::string> order;
    Levels::loadLevels(
        1, [&] { order.push_back("a"); }, true);
    Levels::loadLevels(
        2, [&] { order.push_back("b"); }, true);
    // Episode 5 is not held, so this load needs no force to reach the server. The first load took
    // index 0, which leaves 1, 2 and 3 for a, b and c.
    Levels::loadLevels(5, [&] { order.push_back("c"); });
    ASSERT_EQ(server->calls.size(), 4u);
    EXPECT_EQ(ids(1), (std::vector<int>{1, 2}));  // still the held levels while the loads are under way

    server->answer(1, levelList());
    EXPECT_EQ(order, (std::vector<std::string>{"a"}));
    server->answer(2, json::array());
    // A failed command ends its load like an answer does, otherwise "c" would be missing from the
    // order.
    server->fail(3);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(LevelsTest, EveryRecordGetsAFreshColourOrderFromTheRandomSource) {
    // six draws a record; draws of 0 make each step swap with the first place
    auto scripted = std::make_shared<platform::ScriptedRandom>(
        std::vector<double>{0, 0, 0, 0, 0, 0, 0.99, 0.99, 0.99, 0.99, 0.99, 0.99});
    platform::Random::Scope scope(scripted);
    Levels::loadLevels(1);
    server->answer(0, json::array({{{"id", 1}, {"episode", 1}}, {{"id", 2}, {"episode", 1}}}));
    // The shuffle starts from 1 to 6 and works from the last place down. Draws of 0 swap with the
    // first place: 6,2,3,4,5,1, then 5,2,3,4,6,1, and so on to 2,3,4,5,6,1. Draws of 0.99 pick the
    // place itself, so the second record keeps its order.
    EXPECT_EQ((*Levels::getLevelsByID(1))["colors"], json({2, 3, 4, 5, 6, 1}));
    EXPECT_EQ((*Levels::getLevelsByID(2))["colors"], json({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(scripted->draws(), 12u);
    EXPECT_FALSE(scripted->exhausted());
}

TEST_F(LevelsTest, TwoLoadsGiveEachLevelAPermutationDrawnAnew) {
    // The fixed seed keeps the last check repeatable; with free draws two loads would agree once
    // in 720 times.
    platform::Random::Scope scope(std::make_shared<platform::SeededRandom>(7));
    std::vector<json> orders;
    for (int load = 0; load < 2; ++load) {
        Levels::loadLevels(1, {}, true);
        server->answer(server->calls.size() - 1, json::array({{{"id", 1}, {"episode", 1}}}));
        auto colors = (*Levels::getLevelsByID(1))["colors"].get<std::vector<int>>();
        // Stored before the sort, so that the final comparison sees the drawn orders and not two
        // sorted lists.
        orders.push_back(colors);
        std::sort(colors.begin(), colors.end());
        EXPECT_EQ(colors, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    }
    EXPECT_NE(orders[0], orders[1]);
}

TEST_F(LevelsTest, BadAnswersLeaveTheMapEmptyAndStillCallBack) {
    for (const json& answer : {json::array(), json::object(), json("<html>"),
                               json::array({5, nullptr, {{"id", 3}}, {{"id", 4}, {"episode", nullptr}}})}) {
        // A good list fills the map first; an empty map afterwards then proves that the bad answer
        // cleared it.
        Levels::loadLevels(1, {}, true);
        server->answer(server->calls.size() - 1, levelList());
        int called = 0;
        Levels::loadLevels(
            1, [&] { ++called; }, true);
        server->answer(server->calls.size() - 1, answer);
        EXPECT_EQ(called, 1) << answer.dump();
        EXPECT_TRUE(Levels::levels().empty()) << answer.dump();
    }
}

TEST_F(LevelsTest, AnAnswerGivenInsideTheCallCallsBackBeforeTheLoadReturns) {
    server->answerAtOnce = std::make_unique<json>(levelList());
    bool called = false;
    Levels::loadLevels(2, [&] {
        called = true;
        // The map must be filled before the callback runs, even when the answer comes inside the
        // request.
        EXPECT_EQ(ids(2), (std::vector<int>{6, 7}));
    });
    EXPECT_TRUE(called);
}

TEST_F(LevelsTest, WithoutAClientTheLoadStillCallsBack) {
    ServerCommands::install(nullptr);
    bool called = false;
    Levels::loadLevels(1, [&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_TRUE(Levels::levels().empty());
}
