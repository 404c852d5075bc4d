#pragma once
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace platform {

// A number in the text form the game's data and logs use everywhere: whole values without a point,
// others in their shortest exact form, exponents beyond 1e21 and below 1e-6 ("1e+21", "1.5e-7"),
// and "NaN", "Infinity", "-Infinity".
std::string numberText(double v);

// The text form of a value for logs and labels.
inline std::string toText(std::string_view s) {
    return std::string(s);
}
inline std::string toText(const std::string& s) {
    return s;
}
inline std::string toText(const char* s) {
    return s ? std::string(s) : std::string("null");
}
inline std::string toText(std::nullptr_t) {
    return "null";
}
inline std::string toText(bool b) {
    return b ? "true" : "false";
}
inline std::string toText(char c) {
    return std::string(1, c);
}
std::string toText(const nlohmann::json& j);
template <class T>
requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>) std::string
    toText(T v) {
    if constexpr (std::is_integral_v<T>)
        return std::to_string(v);
    else
        return numberText(static_cast<double>(v));
}
template <class T>
requires requires(const T& t) {
    { t.toString() } -> std::convertible_to<std::string>;
}
std::string toText(const T& v) {
    return v.toString();
}

}  // namespace platform
