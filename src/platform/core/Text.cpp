/*
 * Writes numbers and JSON values as text. A double is first split into its shortest round-trip
 * digits and a decimal exponent, and the size of the exponent then picks plain or exponent form.
 */
#include "platform/core/Text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace platform {

std::string numberText(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Negative zero compares equal to zero and leaves here too; further on, its minus sign would
    // end up among the digits.
    if (v == 0) return "0";
    std::string out;
    if (v < 0) {
        out = "-";
        v = -v;
    }
    // Shortest round-trip digits and the decimal exponent, then laid out by magnitude.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
    const size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (c != '.') digits += c;
    const int exp10 = std::atoi(std::string(sci.substr(e + 1)).c_str());
    const int k = static_cast<int>(digits.size());
    // n is where the point falls, counted from the first digit: 1234.5 gives digits 12345 and n 4,
    // so the point follows the 4; 0.00015 gives 15 and n -3, so three zeros go before the digits.
    const int n = exp10 + 1;
    if (k <= n && n <= 21) {
        out += digits + std::string(static_cast<size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        out += digits.substr(0, static_cast<size_t>(n)) + "." + digits.substr(static_cast<size_t>(n));
    } else if (-6 < n && n <= 0) {
        out += "0." + std::string(static_cast<size_t>(-n), '0') + digits;
    } else {
        out += digits.substr(0, 1);
        if (k > 1) out += "." + digits.substr(1);
        out += "e";
        out += (n - 1 >= 0 ? "+" : "-");
        out += std::to_string(std::abs(n - 1));
    }
    return out;
}

std::string toText(const nlohmann::json& j) {
    if (j.is_string()) return j.get<std::string>();
    if (j.is_null()) return "null";
    if (j.is_boolean()) return j.get<bool>() ? "true" : "false";
    // Integers skip the double path, which would round many of those beyond 2^53.
    if (j.is_number_integer())
        return j.is_number_unsigned() ? std::to_string(j.get<uint64_t>()) : std::to_string(j.get<int64_t>());
    if (j.is_number()) return numberText(j.get<double>());
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);  // never throws
}

}  // namespace platform
