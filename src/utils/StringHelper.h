#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Text.h"

// Small text operations: emptiness, placeholder substitution, plural forms, clock texts.
class StringHelper {
  public:
    static bool isEmpty(std::string_view s) { return s.empty(); }
    static bool isEmpty(const std::string* s) { return !s || s->empty(); }
    static bool isEmpty(const char* s) { return !s || !*s; }

    // A named placeholder value: fills every "{name}".
    struct Named {
        std::string name;
        std::string value;
    };

    // Fills the placeholders of a text: the value at position k fills every "{k}", a Named value (or a
    // JSON pair [name, value]) every "{name}", in the order of the values. A single list argument (a
    // std::vector or a JSON list) gives its elements as the values. Placeholders without a value stay.
    template <class... A>
    static std::string substitute(std::string_view text, const A&... values) {
        std::vector<Arg> args;
        if constexpr (sizeof...(A) == 1)
            (addSole(args, values), ...);
        else
            (args.push_back(arg(values)), ...);
        return fill(text, args);
    }
    // An absent text gives "".
    template <class... A>
    static std::string substitute(const char* text, const A&... values) {
        return text ? substitute(std::string_view(text), values...) : std::string();
    }

    // The Russian plural rule, used for every language: n mod 100 in 11..19 gives many; else n mod 10
    // in 2..4 few, 1 one, anything else many. Remainders keep the sign, so a negative n gives many.
    static std::string plural(int64_t n, std::string_view one, std::string_view few, std::string_view many);

    // "MM:SS", or "HH:MM:SS" when there are hours; each part of at least two digits, fractions cut.
    // A negative (or not-a-number) time reads as 0.
    static std::string convertToHHMMSS(double seconds);

    // The text in lower case, letter by letter in UTF-8: Latin (ASCII and Latin-1), and Cyrillic with
    // Ё. Other characters, and bytes that are no valid UTF-8, stay as they are.
    static std::string toLowerCase(std::string_view text);
    // Whether the text holds the part, upper and lower case alike; an empty part is in every text.
    static bool containsIgnoreCase(std::string_view text, std::string_view part);

  private:
    struct Arg {
        std::string name;  // empty: positional
        std::string value;
    };
    template <class T>
    static Arg arg(const T& v) {
        return {{}, platform::toText(v)};
    }
    static Arg arg(const Named& n) { return {n.name, n.value}; }
    static Arg arg(const nlohmann::json& v);
    template <class T>
    static void addSole(std::vector<Arg>& args, const T& v) {
        args.push_back(arg(v));
    }
    template <class T>
    static void addSole(std::vector<Arg>& args, const std::vector<T>& list) {
        for (const auto& v : list) args.push_back(arg(v));
    }
    static void addSole(std::vector<Arg>& args, const nlohmann::json& v);
    static std::string fill(std::string_view text, const std::vector<Arg>& args);
};
