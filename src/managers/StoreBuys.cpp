/*
 * Turns the store's JSON into typed lists of coin packs and goods and answers lookups on them.
 * updateStore reads both lists leniently, then replaces the old catalogue in one go; the getters
 * hand out copies, so callers cannot change it. Prices come separately through setPackPrice, which
 * needs the packs to be loaded first.
 */
#include "managers/StoreBuys.h"

#include <algorithm>

#include "AppLog.h"
#include "utils/ConvertHelper.h"

namespace {

using nlohmann::json;

// The entry must be an object, since value() throws on anything else; callers check that first. A
// missing key is passed on as null.
int intOf(const json& entry, const char* key) {
    return ConvertHelper::getAsInt(entry.value(key, json()));
}

// Returns a reference, either into `store` or to the static empty array, so `store` must outlive
// its use.
const json& listOf(const json& store, const char* key) {
    static const json none = json::array();
    if (!store.is_object()) return none;
    const auto it = store.find(key);
    if (it == store.end()) return none;
    if (!it->is_array()) {
        AppLog::tr("[StoreBuys] updateStore :: not a list:", key);
        return none;
    }
    return *it;
}

}  // namespace

json StoreBuys::Product::toObject() const {
    return {{"id", id},
            {"quantity", quantity},
            {"coins", coins},
            {"type", type},
            {"booster_id", boosterId ? json(*boosterId) : json()}};
}

void StoreBuys::updateStore(const json& store) {
    if (!store.is_object()) AppLog::tr("[StoreBuys] updateStore :: the store is not an object");
    std::vector<CoinPack> coins;
    for (const auto& p : listOf(store, "fb_products"))
        if (p.is_object()) coins.push_back({intOf(p, "id"), intOf(p, "quantity"), intOf(p, "bonus"), {}, {}});
    // By number: compared as text, a pack 10 would sort below pack 9.
    std::stable_sort(coins.begin(), coins.end(),
                     [](const CoinPack& a, const CoinPack& b) { return a.id > b.id; });

    std::vector<Product> products;
    for (const auto& p : listOf(store, "products")) {
        if (!p.is_object()) continue;
        Product product{intOf(p, "id"), intOf(p, "quantity"), intOf(p, "coins"), {}, {}};
        if (const auto t = p.find("type"); t != p.end() && t->is_string())
            product.type = t->get<std::string>();
        // A missing key and an explicit null both mean no booster, which toObject writes back as
        // null.
        if (const auto b = p.find("booster_id"); b != p.end() && !b->is_null())
            product.boosterId = ConvertHelper::getAsInt(*b);
        products.push_back(std::move(product));
    }
    // Replaced only after both lists are built. New packs carry no price or currency, so
    // setPackPrice is needed again after each update.
    _coins = std::move(coins);
    _products = std::move(products);
}

std::vector<StoreBuys::Product> StoreBuys::getStoreTypes(const std::string& type) {
    std::vector<Product> out;
    for (const auto& p : _products)
        if (p.type == type) out.push_back(p);
    return out;
}

std::optional<StoreBuys::Product> StoreBuys::getProductByID(int id) {
    for (const auto& p : _products)
        if (p.id == id) return p;
    return std::nullopt;
}

std::optional<StoreBuys::CoinPack> StoreBuys::getNearCoinsPack(int need) {
    if (_coins.empty()) return std::nullopt;
    // Ties keep the earlier pack, the one with the higher id.
    const CoinPack* covering = nullptr;
    const CoinPack* largest = &_coins.front();
    for (const auto& pack : _coins) {
        // For packs of 500, 100 and 50 coins and a need of 80 the surpluses are 420, 20 and -30,
        // so the 100 pack wins; a need of 600 is covered by none and gives the 500 pack.
        const long long surplus = pack.coins() - need;
        if (surplus >= 0 && (!covering || surplus < covering->coins() - need)) covering = &pack;
        if (pack.coins() > largest->coins()) largest = &pack;
    }
    return covering ? *covering : *largest;
}

bool StoreBuys::setPackPrice(int id, std::string price, std::string currency) {
    for (auto& pack : _coins) {
        if (pack.id != id) continue;
        pack.price = std::move(price);
        pack.currency = std::move(currency);
        return true;
    }
    return false;
}

void StoreBuys::reset() {
    _coins.clear();
    _products.clear();
}
