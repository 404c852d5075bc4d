/*
 * Checks the catalogue that StoreBuys builds from a store's json: the order of coin packs, the
 * pack offered for a shortfall, and goods by type and id. updateStore replaces the whole
 * catalogue, so a test can load the data pack's file first and then small stores for cases that
 * file lacks. Many expected ids and amounts come from that file and must change along with it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "netuser/PlayerDataFixture.h"

using nlohmann::json;

class StoreBuysTest : public PlayerDataFixture {
  protected:
    // The store file of the data pack: packs 2 to 6 in the file in rising order, goods 1 to 18.
    static json shippedStore() {
        // If the file can't be opened, the parse of the empty stream throws and the test fails
        // there.
        std::ifstream in(std::string(MATCH3_SOURCE_DIR) + "/data/settings/store.json");
        return json::parse(in);
    }
    static std::vector<int> packIds() {
        std::vector<int> ids;
        for (const auto& p : StoreBuys::storeCoins()) ids.push_back(p.id);
        return ids;
    }
};

TEST_F(StoreBuysTest, CoinPacksComeLargestIdFirstByNumber) {
    StoreBuys::updateStore(shippedStore());
    EXPECT_EQ(packIds(), (std::vector<int>{6, 5, 4, 3, 2}));

    // compared as text, "10" would come after "9"
    StoreBuys::updateStore(json::parse(R"({"fb_products":[{"id":9,"quantity":1},{"id":"10","quantity":2},
        {"id":11,"quantity":3}]})"));
    // The id sent as text is turned into a number, so 10 sorts between 11 and 9.
    EXPECT_EQ(packIds(), (std::vector<int>{11, 10, 9}));
}

TEST_F(StoreBuysTest, NearestPackToAShortfall) {
    StoreBuys::updateStore(shippedStore());
    struct Case {
        int need;
        int pack;
    };
    // The smallest pack that covers the need wins: 30 still takes pack 2, while 31 moves on to
    // pack 3. A need of 700 is beyond them all and gets the largest, and zero or less gets the
    // smallest.
    for (const Case c : {Case{45, 3}, {30, 2}, {31, 3}, {700, 6}, {600, 6}, {0, 2}, {-10, 2}, {120, 4}}) {
        const auto pack = StoreBuys::getNearCoinsPack(c.need);
        ASSERT_TRUE(pack) << c.need;
        EXPECT_EQ(pack->id, c.pack) << c.need;
    }

    // a store whose largest pack is not the one with the largest id still offers the pack that covers
    StoreBuys::updateStore(
        json::parse(R"({"fb_products":[{"id":9,"quantity":100},{"id":2,"quantity":150,"bonus":50}]})"));
    // For 150 the 100 coins of pack 9 fall short. For 900 neither pack is enough, so the larger
    // one is offered; for 50 both would do and the smaller wins.
    EXPECT_EQ(StoreBuys::getNearCoinsPack(150)->id, 2);
    EXPECT_EQ(StoreBuys::getNearCoinsPack(900)->id, 2);
    EXPECT_EQ(StoreBuys::getNearCoinsPack(50)->id, 9);

    StoreBuys::updateStore(json::object());
    // With no packs the result is empty, so callers must check it before use.
    EXPECT_FALSE(StoreBuys::getNearCoinsPack(45));
}

TEST_F(StoreBuysTest, GoodsByTypeAndId) {
    StoreBuys::updateStore(shippedStore());
    std::vector<int> boosters;
    for (const auto& p : StoreBuys::getStoreTypes(StoreBuys::TYPE_BOOSTERS)) boosters.push_back(p.id);
    EXPECT_EQ(boosters, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(StoreBuys::getStoreTypes("gold").size(), 0u);

    const auto episodes = StoreBuys::getProductByID(18);
    ASSERT_TRUE(episodes);
    EXPECT_EQ(episodes->type, StoreBuys::TYPE_EPISODES);
    EXPECT_EQ(episodes->coins, 50);
    EXPECT_FALSE(episodes->boosterId);
    EXPECT_FALSE(StoreBuys::getProductByID(StoreBuys::REFRESH)->boosterId);
    EXPECT_EQ(StoreBuys::getProductByID(7)->boosterId, 2);
    EXPECT_FALSE(StoreBuys::getProductByID(99));

    EXPECT_TRUE(StoreBuys::setPackPrice(4, "0.99", "USD"));
    EXPECT_FALSE(StoreBuys::setPackPrice(40, "9.99", "USD"));
    // Packs stand as 6, 5, 4, so index 2 is pack 4, whose price was just set.
    EXPECT_EQ(StoreBuys::storeCoins()[2].price, "0.99");
}

TEST_F(StoreBuysTest, AMalformedStoreGivesAnEmptyCatalogue) {
    for (const json& store : {json("store"), json::parse(R"({"fb_products":"x","products":{"id":1}})"),
                              json::parse(R"({"fb_products":[1,null],"products":[[]]})")}) {
        // Loaded first so that an empty catalogue shows the malformed store replaced the good one
        // instead of being ignored.
        StoreBuys::updateStore(shippedStore());
        StoreBuys::updateStore(store);
        EXPECT_TRUE(StoreBuys::storeCoins().empty()) << store.dump();
        EXPECT_FALSE(StoreBuys::getProductByID(1)) << store.dump();
    }
}
