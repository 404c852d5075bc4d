/*
 * Checks how levels map to episodes through a table that can arrive late, be replaced or be
 * malformed.
 */
#include <gtest/gtest.h>

#include "netuser/PlayerDataFixture.h"

class EpisodesTest : public PlayerDataFixture {};

TEST_F(EpisodesTest, LookUpsOverTheShippedTable) {
    Episodes::updateEpisodes(shippedEpisodes());
    struct Case {
        int level;
        int episode;  // 0: none holds it
        bool last;
    };
    // The levels sit on the episode borders, where both ends are inclusive: 5 closes episode 1 and
    // 6 opens episode 2. Levels 0 and 131 lie outside the table and find nothing.
    for (const Case c : {Case{1, 1, false},
                         {5, 1, true},
                         {6, 2, false},
                         {29, 2, false},
                         {30, 2, true},
                         {31, 3, false},
                         {130, 6, true},
                         {131, 0, false},
                         {0, 0, false}}) {
        const auto e = Episodes::getEpisodeByLevel(c.level);
        EXPECT_EQ(e ? e->episode : 0, c.episode) << c.level;
        EXPECT_EQ(Episodes::isLastEpisodeLevel(c.level), c.last) << c.level;
    }
    ASSERT_TRUE(Episodes::getEpisodeById(3));
    EXPECT_EQ(Episodes::getEpisodeById(3)->min, 31);
    EXPECT_FALSE(Episodes::getEpisodeById(7));
}

TEST_F(EpisodesTest, ATableArrivingAfterTheLevelFindsThePlayersEpisode) {
    User user;
    // The level is set before a table exists, so the episode falls back to 1. It must be worked
    // out again once the table comes: level 60 is then in episode 4.
    user.setLevel(60);
    EXPECT_EQ(Episodes::currentUserEpisode(), 1);  // no table yet
    Episodes::updateEpisodes(shippedEpisodes());
    EXPECT_EQ(Episodes::currentUserEpisode(), 4);
    EXPECT_FALSE(Episodes::isLastEpisode());
    user.setLevel(110);
    EXPECT_TRUE(Episodes::isLastEpisode());

    // a table that is not a list is refused and the held one stays; bad entries are skipped
    Episodes::updateEpisodes(nlohmann::json{{"episode", 1}});
    EXPECT_EQ(Episodes::episodes().size(), 6u);
    // The number and the null are dropped, and the one valid entry replaces all six. It spans 1 to
    // 200, so level 110 now falls in episode 1.
    Episodes::updateEpisodes(nlohmann::json::array({7, nullptr, {{"episode", 1}, {"min", 1}, {"max", 200}}}));
    ASSERT_EQ(Episodes::episodes().size(), 1u);
    EXPECT_EQ(Episodes::currentUserEpisode(), 1);
}
