#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

// A dictionary with key and value helpers. Plain keys compare by value; pointer keys (raw or shared)
// by identity. A key whose value is null (a JSON null, an empty optional or pointer) counts as unset.
template <class K, class V = nlohmann::json>
class Hash {
  public:
    // Every key and value of a JSON record; anything but a record gives an empty dictionary.
    static Hash from_object(const nlohmann::json& record) requires(
        std::is_same_v<K, std::string>&& std::is_same_v<V, nlohmann::json>) {
        Hash h;
        if (record.is_object())
            for (const auto& [k, v] : record.items()) h._map.emplace(k, v);
        return h;
    }

    size_t length() const { return _map.size(); }
    // In the dictionary's own order, which nothing may rely on.
    std::vector<K> getKeys() const {
        std::vector<K> keys;
        keys.reserve(_map.size());
        for (const auto& [k, v] : _map) keys.push_back(k);
        return keys;
    }
    std::vector<V> getValues() const {
        std::vector<V> values;
        values.reserve(_map.size());
        for (const auto& [k, v] : _map) values.push_back(v);
        return values;
    }

    bool hasKey(const K& key) const {
        const auto it = _map.find(key);
        return it != _map.end() && !isNull(it->second);
    }
    // The value, or nullptr when the key is absent.
    const V* getKey(const K& key) const {
        const auto it = _map.find(key);
        return it == _map.end() ? nullptr : &it->second;
    }
    V* getKey(const K& key) {
        const auto it = _map.find(key);
        return it == _map.end() ? nullptr : &it->second;
    }
    void setKey(const K& key, V value) { _map.insert_or_assign(key, std::move(value)); }
    void setKeyIfEmpty(const K& key, V value) {
        if (!hasKey(key)) setKey(key, std::move(value));
    }
    V& getOrSet(const K& key, V value) {
        if (!hasKey(key)) setKey(key, std::move(value));
        return _map.find(key)->second;
    }
    // Removing an absent key succeeds too, as the removal of a missing entry does in a dictionary.
    bool removeKey(const K& key) {
        _map.erase(key);
        return true;
    }
    void clear() { _map.clear(); }

  private:
    static bool isNull(const V& v) {
        if constexpr (std::is_same_v<V, nlohmann::json>)
            return v.is_null();
        else if constexpr (requires { v.has_value(); })
            return !v.has_value();
        else if constexpr (requires { static_cast<bool>(v == nullptr); })
            return v == nullptr;
        else
            return false;
    }

    std::unordered_map<K, V> _map;
};
