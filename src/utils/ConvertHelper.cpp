/*
 * Converts JSON values to 32-bit integers, text and truth values by the loose rules of JavaScript.
 * The getAs methods first ask isFalsy, then read the integer at the front of the value's text
 * form, while toInt wants the whole text to be a number. Both ways end in toInt32 or toUInt32,
 * where NaN becomes 0 and large values wrap. A null pointer stands for an absent value.
 */
#include "utils/ConvertHelper.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "platform/core/Text.h"

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The integer at the front of a text: blanks skipped, an optional sign, then decimal digits. NaN
// when no digit follows.
double leadingInteger(std::string_view s) {
    size_t p = 0;
    while (p < s.size() && isBlank(s[p])) ++p;
    bool negative = false;
    // The sign is read by hand because from_chars accepts no leading plus.
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) negative = s[p++] == '-';
    const size_t start = p;
    while (p < s.size() && s[p] >= '0' && s[p] <= '9') ++p;
    // "abc" or a lone "-" ends here. Digits followed by other text do not: "12px" gives 12.
    if (p == start) return std::nan("");
    double v = 0;
    std::from_chars(s.data() + start, s.data() + p, v);  // correctly rounded, like the runtime
    return negative ? -v : v;
}

// A whole text read as a number: surrounding blanks ignored, "" is 0, anything not a number NaN.
double wholeNumber(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    s = s.substr(b, e - b);
    if (s.empty()) return 0;
    // Hex is tried before any sign is taken off, so "0x10" is 16 but "-0x10" is NaN: the decimal
    // parse below stops at the x. A bare "0x" fails the same way.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        uint64_t h = 0;
        const auto [end, ec] = std::from_chars(s.data() + 2, s.data() + s.size(), h, 16);
        return ec == std::errc() && end == s.data() + s.size() ? static_cast<double>(h) : std::nan("");
    }
    bool negative = false;
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s == "Infinity") return negative ? -INFINITY : INFINITY;
    // from_chars would also take "inf" and "nan", which are no numbers here.
    if (s.empty() || !(s[0] == '.' || (s[0] >= '0' && s[0] <= '9'))) return std::nan("");
    double v = 0;
    // The parse has to reach the end of the text, so "12px" is NaN here, unlike in leadingInteger.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (end != s.data() + s.size() || (ec != std::errc() && ec != std::errc::result_out_of_range))
        return std::nan("");
    return negative ? -v : v;
}

double frontInteger(const nlohmann::json* value) {
    // Unsigned values are read as such because those above INT64_MAX would turn negative as
    // int64_t.
    if (value && value->is_number_integer())  // no text round trip for the common case
        return value->is_number_unsigned() ? static_cast<double>(value->get<uint64_t>())
                                           : static_cast<double>(value->get<int64_t>());
    // Everything else goes through text: 1.9 gives 1, the list [7, 8] reads "7,8" and gives 7, and
    // true reads "true" and gives NaN.
    return leadingInteger(ConvertHelper::textForm(value));
}

}  // namespace

int32_t ConvertHelper::toInt32(double v) {
    // Wraps as unsigned first, then reads the same bits as signed: 3000000000 becomes -1294967296.
    return static_cast<int32_t>(toUInt32(v));
}

uint32_t ConvertHelper::toUInt32(double v) {
    if (!std::isfinite(v)) return 0;
    // Reduced modulo 2^32 before the cast, since casting a double outside the target's range is
    // undefined. fmod keeps the sign, so -1 stays -1 and the next line lifts it to 4294967295.
    double m = std::fmod(std::trunc(v), 4294967296.0);
    if (m < 0) m += 4294967296.0;
    return static_cast<uint32_t>(m);
}

bool ConvertHelper::isFalsy(const nlohmann::json* value) {
    if (!value || value->is_null() || value->is_discarded()) return true;
    if (value->is_boolean()) return !value->get<bool>();
    if (value->is_number_integer())
        return value->is_number_unsigned() ? value->get<uint64_t>() == 0 : value->get<int64_t>() == 0;
    if (value->is_number()) {
        const double d = value->get<double>();
        return d == 0 || std::isnan(d);
    }
    // Only the empty text is falsy; "0" is not.
    if (value->is_string()) return value->get_ref<const std::string&>().empty();
    // Lists and records are truthy even when empty.
    return false;
}

std::string ConvertHelper::textForm(const nlohmann::json* value) {
    // An absent value reads differently from a JSON null, which gives "null".
    if (!value) return "undefined";
    switch (value->type()) {
        case nlohmann::json::value_t::string:
            return value->get<std::string>();
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return value->get<bool>() ? "true" : "false";
        case nlohmann::json::value_t::number_integer:
            return std::to_string(value->get<int64_t>());
        case nlohmann::json::value_t::number_unsigned:
            return std::to_string(value->get<uint64_t>());
        case nlohmann::json::value_t::number_float:
            return platform::numberText(value->get<double>());
        case nlohmann::json::value_t::array: {
            std::string out;
            bool first = true;
            for (const auto& e : *value) {
                if (!first) out += ',';
                first = false;
                // A null element leaves its place empty: [1, null, 2] becomes "1,,2". Nested lists
                // are joined in the same way, without brackets.
                if (!e.is_null()) out += textForm(&e);
            }
            return out;
        }
        case nlohmann::json::value_t::object:
            return "[object Object]";
        default:
            return "";
    }
}

const nlohmann::json* ConvertHelper::find(const nlohmann::json& record, std::string_view key) {
    if (!record.is_object()) return nullptr;
    const auto it = record.find(key);
    // Points into the record itself, so it is valid only while the record keeps that entry.
    return it == record.end() ? nullptr : &*it;
}

int ConvertHelper::toInt(const nlohmann::json& value) {
    // Keeps the low 32 bits: 4294967297 becomes 1.
    if (value.is_number_integer())
        return value.is_number_unsigned() ? static_cast<int>(static_cast<uint32_t>(value.get<uint64_t>()))
                                          : static_cast<int>(static_cast<uint32_t>(value.get<int64_t>()));
    if (value.is_number()) return toInt32(value.get<double>());
    // " 0x10 " gives 16, while "12px" is NaN and so 0, where getAsInt would give 12.
    if (value.is_string()) return toInt32(wholeNumber(value.get_ref<const std::string&>()));
    // Booleans land here too, so true gives 0.
    return 0;
}

bool ConvertHelper::isBeyondInt(const nlohmann::json& value) {
    if (value.is_number_unsigned()) return value.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX);
    if (value.is_number_integer()) {
        const int64_t v = value.get<int64_t>();
        return v < INT32_MIN || v > INT32_MAX;
    }
    if (!value.is_number()) return false;
    const double d = value.get<double>();
    // The bounds are one wider because toInt cuts the fraction: 2147483647.5 still fits,
    // 2147483648 does not. Written as a negation so that NaN counts as beyond.
    return !(d > static_cast<double>(INT32_MIN) - 1 && d < static_cast<double>(INT32_MAX) + 1);
}

int ConvertHelper::getAsInt(const nlohmann::json* value, int def, std::string_view name) {
    // A plain 0 is falsy as well, so it yields def, not 0. With a name the value is required: a
    // falsy one throws and def goes unused.
    if (isFalsy(value)) {
        if (!name.empty()) throw ConvertError("Error converting parameter " + std::string(name));
        return def;
    }
    return toInt32(frontInteger(value));
}

unsigned ConvertHelper::getAsUInt(const nlohmann::json* value, unsigned def, std::string_view name) {
    // The same rule as in getAsInt, but the message also quotes the value in its text form.
    if (isFalsy(value)) {
        if (!name.empty())
            throw ConvertError("Error converting parameter " + std::string(name) + "[" + textForm(value) +
                               "]");
        return def;
    }
    return toUInt32(frontInteger(value));
}

std::optional<std::vector<int>> ConvertHelper::getAsArrayInt(const nlohmann::json* value,
                                                             std::optional<std::vector<int>> def) {
    // An absent or falsy value gives def, which may itself hold no list.
    if (isFalsy(value)) return def;
    std::vector<int> out;
    // A record contributes its values without the keys. A truthy value that is neither list nor
    // record, such as 5, gives an empty list and not def.
    if (value->is_array() || value->is_object()) {
        out.reserve(value->size());
        for (const auto& e : *value) out.push_back(getAsInt(&e));
    }
    return out;
}
