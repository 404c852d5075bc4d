#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The store's catalogue: coin packs bought with real money and goods bought for coins.
class StoreBuys {
  public:
    static constexpr const char* TYPE_LIFES = "lives";
    static constexpr const char* TYPE_BOOSTERS = "boosters";
    static constexpr const char* TYPE_EPISODES = "episodes";
    static constexpr int REFRESH = 12;  // a new board
    static constexpr int BUY_5_MOVES = 13;
    static constexpr int BUY_10_MOVES = 14;
    static constexpr int BUY_15_SECONDS = 15;
    static constexpr int BUY_30_SECONDS = 16;

    struct CoinPack {
        int id = 0;
        int quantity = 0;
        int bonus = 0;
        std::string price;     // set once the phone's store has told its prices
        std::string currency;  // likewise
        long long coins() const { return static_cast<long long>(quantity) + bonus; }
    };

    struct Product {
        int id = 0;
        int quantity = 0;
        int coins = 0;
        std::string type;
        std::optional<int> boosterId;
        // The form of the store file: {id, quantity, coins, type, booster_id}.
        nlohmann::json toObject() const;
    };

    // Takes the packs of "fb_products" (largest id first) and the goods of "products". A store that
    // is not an object, or a list that is not a list, gives an empty catalogue part and a log line.
    static void updateStore(const nlohmann::json& store);

    static const std::vector<CoinPack>& storeCoins() { return _coins; }
    static std::vector<Product> getStoreTypes(const std::string& type);
    static std::optional<Product> getProductByID(int id);
    // The pack that covers the need with the least left over; when none covers it, the largest.
    static std::optional<CoinPack> getNearCoinsPack(int need);
    // The phone's store tells a pack's price; false when no pack has the id.
    static bool setPackPrice(int id, std::string price, std::string currency);

    static void reset();

  private:
    static inline std::vector<CoinPack> _coins;
    static inline std::vector<Product> _products;
};
