#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// Typed reading of values parsed from JSON, by the rules of the script runtime the data was written
// for: what counts as false, the text form of a value, and the integer at the front of a text.
// A value that is absent is passed as nullptr.
class ConvertHelper {
  public:
    // Thrown only by the named conversions; callers that pass a name catch it inside their module.
    class ConvertError : public std::runtime_error {
      public:
        using std::runtime_error::runtime_error;
    };

    // A falsy value (absent, null, 0, NaN, false, "") gives the default, or, when a name is given,
    // throws "Error converting parameter <name>". Otherwise the integer at the front of the value's
    // text form: 15.9, "15" and "15 apples" give 15, "apples" gives 0; wrapped to 32 bits.
    static int getAsInt(const nlohmann::json* value, int def = 0, std::string_view name = {});
    static int getAsInt(const nlohmann::json& value, int def = 0, std::string_view name = {}) {
        return getAsInt(&value, def, name);
    }
    // The same stored as unsigned (-1 gives 4294967295); the named error adds "[<value>]".
    static unsigned getAsUInt(const nlohmann::json* value, unsigned def = 0, std::string_view name = {});
    static unsigned getAsUInt(const nlohmann::json& value, unsigned def = 0, std::string_view name = {}) {
        return getAsUInt(&value, def, name);
    }
    // A falsy value gives the default; otherwise a new list with getAsInt's integer of each element
    // (a null element gives 0). A value without elements, such as a number, gives an empty list.
    static std::optional<std::vector<int>> getAsArrayInt(const nlohmann::json* value,
                                                         std::optional<std::vector<int>> def = std::nullopt);
    static std::optional<std::vector<int>> getAsArrayInt(const nlohmann::json& value,
                                                         std::optional<std::vector<int>> def = std::nullopt) {
        return getAsArrayInt(&value, std::move(def));
    }

    // The runtime's int() of a value: a number loses its fraction, a text is read whole as a number
    // ("12.5" gives 12, "1e3" 1000, "12 apples" 0), anything else gives 0; wrapped to 32 bits.
    static int toInt(const nlohmann::json& value);

    // A number that no 32-bit integer holds (NaN and infinities included), which toInt and getAsInt
    // would wrap to some other value; false for anything that is not a number.
    static bool isBeyondInt(const nlohmann::json& value);

    // The runtime's truthiness and text form of a value (an absent value is "undefined"; lists join
    // their elements with commas, records are "[object Object]").
    static bool isFalsy(const nlohmann::json* value);
    static std::string textForm(const nlohmann::json* value);
    static std::string textForm(const nlohmann::json& value) { return textForm(&value); }

    // The key's value in a record, or nullptr when the value is no record or has no such key.
    static const nlohmann::json* find(const nlohmann::json& record, std::string_view key);

    // The runtime's 32-bit wrap of a number (NaN and infinities give 0).
    static int32_t toInt32(double v);
    static uint32_t toUInt32(double v);
};
