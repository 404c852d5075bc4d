#pragma once
#include <algorithm>
#include <iterator>
#include <ranges>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/Random.h"
#include "utils/ConvertHelper.h"

// Small operations on lists: emptiness, membership, weighted picks by percent, shuffling, extremes
// and counting. Every random draw goes through platform::Random, one per pick and one per shuffled
// element, in the order given below.
class ArrayHelper {
  public:
    // Absent or of length 0. A JSON record has no length and so is never empty; neither is a number.
    template <class C>
    static bool isEmpty(const C& list) {
        return std::size(list) == 0;
    }
    template <class C>
    static bool isEmpty(const C* list) {
        return !list || isEmpty(*list);
    }
    static bool isEmpty(const nlohmann::json& v) {
        if (v.is_array()) return v.empty();
        if (v.is_string()) return v.get_ref<const std::string&>().empty();
        return v.is_null();
    }
    static bool isEmpty(const nlohmann::json* v) { return !v || isEmpty(*v); }

    template <class C, class T>
    static bool hasElement(const C* list, const T& element) {
        return list && std::find(std::begin(*list), std::end(*list), element) != std::end(*list);
    }
    template <class C, class T>
    static bool hasElement(const C& list, const T& element) {
        return hasElement(&list, element);
    }

    // Draws r = int(random * 100) and answers the first index i whose band (s, s + p[i]] holds r,
    // s being the sum of the entries before i; -1 when none does (always for r = 0) and, without a
    // draw, for an empty list. With entries summing to 100, -1 comes out 1 time in 100.
    template <std::ranges::input_range R>
    static int getIdxFrom100Percents(const R& percents) {
        if (std::ranges::empty(percents)) return -1;
        const int r = static_cast<int>(platform::Random::next01() * 100);
        double s = 0;
        int i = 0;
        for (const auto& p : percents) {
            const double v = static_cast<double>(p);
            if (s < r && r <= s + v) return i;
            s += v;
            ++i;
        }
        return -1;
    }
    // A JSON list of numbers; an entry that is no number counts 0. Anything but a list is no list.
    static int getIdxFrom100Percents(const nlohmann::json* percents);

    // Fisher-Yates from the end: while n > 0, j = int(random * n), n - 1, swap the elements at n and
    // j. So a list of n elements takes exactly n draws. The list itself is changed and returned.
    template <class C>
    static C& shuffle(C& list) {
        auto n = static_cast<long>(std::size(list));
        auto first = std::begin(list);
        while (n > 0) {
            const long j = static_cast<long>(platform::Random::next01() * static_cast<double>(n));
            --n;
            using std::swap;
            swap(*std::next(first, n), *std::next(first, j));
        }
        return list;
    }
    // Only a JSON list is shuffled; anything else is left alone and draws nothing.
    static nlohmann::json& shuffle(nlohmann::json& list);

    // Index of the first largest (smallest) value, -1 for an empty list. The running extreme is held
    // as an integer, fraction cut: so [1.7, 1.5] answers 1, since 1.5 beats the 1 kept of 1.7.
    template <std::ranges::input_range R>
    static int getIdxOfMaxValue(const R& values) {
        return idxOfExtreme(values, [](double v, int run) { return v > run; });
    }
    template <std::ranges::input_range R>
    static int getIdxOfMinValue(const R& values) {
        return idxOfExtreme(values, [](double v, int run) { return v < run; });
    }

    // The number of values held: elements of a list, entries of a record or dictionary.
    template <class C>
    static size_t getObjectLength(const C& c) {
        return std::size(c);
    }
    static size_t getObjectLength(const nlohmann::json& v) {
        return v.is_array() || v.is_object() ? v.size() : 0;
    }

  private:
    template <class R, class Better>
    static int idxOfExtreme(const R& values, Better better) {
        int idx = -1, i = 0, run = 0;
        for (const auto& v : values) {
            const double d = static_cast<double>(v);
            if (idx < 0 || better(d, run)) {
                idx = i;
                run = ConvertHelper::toInt32(d);
            }
            ++i;
        }
        return idx;
    }
};
