#include <gtest/gtest.h>

#include "netuser/PlayerDataFixture.h"

using nlohmann::json;

class StoreBuysTest : public PlayerDataFixture {
  protected:
    // The shipped store file, its packs in the file's own order.
    static json shippedStore() {
        return json::parse(R"({
          "fb_products": [{"id":3,"quantity":60,"bonus":0},{"id":2,"quantity":30,"bonus":0},
                          {"id":5,"quantity":260,"bonus":20},{"id":4,"quantity":110,"bonus":10},
                          {"id":6,"quantity":500,"bonus":100}],
          "products": [
            {"id":1,"quantity":1,"coins":5,"type":"lives"},{"id":2,"quantity":5,"coins":25,"type":"lives"},
            {"id":3,"quantity":3,"coins":15,"type":"boosters","booster_id":1},
            {"id":4,"quantity":5,"coins":25,"type":"boosters","booster_id":1},
            {"id":5,"quantity":10,"coins":50,"type":"boosters","booster_id":1},
            {"id":6,"quantity":3,"coins":27,"type":"boosters","booster_id":2},
            {"id":7,"quantity":5,"coins":45,"type":"boosters","booster_id":2},
            {"id":8,"quantity":10,"coins":90,"type":"boosters","booster_id":2},
            {"id":9,"quantity":3,"coins":27,"type":"boosters","booster_id":3},
            {"id":10,"quantity":5,"coins":45,"type":"boosters","booster_id":3},
            {"id":11,"quantity":10,"coins":90,"type":"boosters","booster_id":3},
            {"id":12,"quantity":1,"coins":7,"type":"refresh","booster_id":null},
            {"id":13,"quantity":5,"coins":5,"type":"moves"},{"id":14,"quantity":10,"coins":15,"type":"moves"},
            {"id":15,"quantity":15,"coins":5,"type":"seconds"},{"id":16,"quantity":30,"coins":15,"type":"seconds"},
            {"id":17,"quantity":1,"coins":100,"type":"earn"},{"id":18,"quantity":1,"coins":50,"type":"episodes"}],
          "fb_products_ios_ru": [{"id":1}]})");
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
    EXPECT_EQ(packIds(), (std::vector<int>{11, 10, 9}));
}

TEST_F(StoreBuysTest, NearestPackToAShortfall) {
    StoreBuys::updateStore(shippedStore());
    struct Case {
        int need;
        int pack;
    };
    for (const Case c : {Case{45, 3}, {30, 2}, {31, 3}, {700, 6}, {600, 6}, {0, 2}, {-10, 2}, {120, 4}}) {
        const auto pack = StoreBuys::getNearCoinsPack(c.need);
        ASSERT_TRUE(pack) << c.need;
        EXPECT_EQ(pack->id, c.pack) << c.need;
    }

    // a store whose largest pack is not the one with the largest id still offers the pack that covers
    StoreBuys::updateStore(
        json::parse(R"({"fb_products":[{"id":9,"quantity":100},{"id":2,"quantity":150,"bonus":50}]})"));
    EXPECT_EQ(StoreBuys::getNearCoinsPack(150)->id, 2);
    EXPECT_EQ(StoreBuys::getNearCoinsPack(900)->id, 2);
    EXPECT_EQ(StoreBuys::getNearCoinsPack(50)->id, 9);

    StoreBuys::updateStore(json::object());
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
    EXPECT_EQ(StoreBuys::storeCoins()[2].price, "0.99");
}

TEST_F(StoreBuysTest, AMalformedStoreGivesAnEmptyCatalogue) {
    for (const json& store : {json("store"), json::parse(R"({"fb_products":"x","products":{"id":1}})"),
                              json::parse(R"({"fb_products":[1,null],"products":[[]]})")}) {
        StoreBuys::updateStore(shippedStore());
        StoreBuys::updateStore(store);
        EXPECT_TRUE(StoreBuys::storeCoins().empty()) << store.dump();
        EXPECT_FALSE(StoreBuys::getProductByID(1)) << store.dump();
    }
}
