#pragma once
#include <any>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

// The params a window is opened with: named values of any kind, callbacks, shared records (a level
// record by shared reference, a friend's record) and plain values alike. The base window reads none
// of them; each window reads its own keys and tests for them, since a window may be opened without.
//
// Values are stored as given, except that texts are kept as std::string, numbers as int or double
// callbacks without arguments as std::function<void()> and callbacks of one value (a JSON value, or
// what converts from one, a list of ids among them) as std::function<void(const nlohmann::json&)>, so
// that a reader asks for those types.
class WindowParams {
  public:
    using Callback = std::function<void()>;
    using ValueCallback = std::function<void(const nlohmann::json&)>;

    // One key and its value, for a params record written out: {{"msg", text}, {"onOk", [] {...}}}.
    struct Entry {
        template <class T>
        Entry(std::string key, T value) : key(std::move(key)), value(stored(std::move(value))) {}
        std::string key;
        std::any value;
    };

    WindowParams() = default;
    WindowParams(std::initializer_list<Entry> entries) {
        for (const Entry& e : entries) _values[e.key] = e.value;
    }

    template <class T>
    WindowParams& set(const std::string& key, T value) {
        _values[key] = stored(std::move(value));
        return *this;
    }
    bool has(const std::string& key) const { return _values.contains(key); }
    bool empty() const { return _values.empty(); }
    void remove(const std::string& key) { _values.erase(key); }

    // The value under the key when it has that type, else nullptr.
    template <class T>
    const T* get(const std::string& key) const {
        const auto it = _values.find(key);
        return it == _values.end() ? nullptr : std::any_cast<T>(&it->second);
    }
    // The value under the key, a number converted to the number type asked for; else the fallback.
    template <class T>
    T value(const std::string& key, T fallback = {}) const {
        if (const T* v = get<T>(key)) return *v;
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
            if (const int* i = get<int>(key)) return static_cast<T>(*i);
            if (const double* d = get<double>(key)) return static_cast<T>(*d);
        }
        return fallback;
    }
    // Runs the callback under the key; false when there is none.
    bool call(const std::string& key) const {
        const Callback* fn = get<Callback>(key);
        if (!fn || !*fn) return false;
        const Callback copy = *fn;  // the callback may close the window that holds these params
        copy();
        return true;
    }

  private:
    // Only real texts become std::string: a record that merely converts to one (a JSON value) would
    // throw on that conversion unless it happens to hold a text, so it is kept as it is.
    template <class T>
    static constexpr bool isText = std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view> ||
                                   std::is_same_v<T, const char*> || std::is_same_v<T, char*>;

    template <class T>
    static auto stored(T value) {
        if constexpr (isText<T>) {
            return std::string(std::move(value));
        } else if constexpr (std::is_same_v<T, bool>) {
            return value;
        } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
            return static_cast<int>(value);
        } else if constexpr (std::is_floating_point_v<T>) {
            return static_cast<double>(value);
        } else if constexpr (std::is_invocable_r_v<void, T> && !std::is_same_v<T, Callback>) {
            return Callback(std::move(value));
        } else if constexpr (std::is_invocable_r_v<void, T, const nlohmann::json&> &&
                             !std::is_same_v<T, ValueCallback>) {
            return ValueCallback(std::move(value));
        } else {
            return value;
        }
    }
    std::map<std::string, std::any> _values;
};
