/*
 * Fills placeholders, picks plural forms, formats clock texts and lowers case, keeping no state
 * between calls. For a substitution each value first becomes an Arg, a text with a name that may
 * be empty, and fill then works through the Args in order on one copy of the text. The search that
 * ignores case lowers both texts with toLowerCase, which steps through the bytes by
 * sequenceLength.
 */
#include "utils/StringHelper.h"

#include <cmath>

#include "utils/ConvertHelper.h"

StringHelper::Arg StringHelper::arg(const nlohmann::json& v) {
    if (v.is_array() && v.size() == 2 && !v[0].is_null())
        return {ConvertHelper::textForm(v[0]), ConvertHelper::textForm(v[1])};
    return {{}, ConvertHelper::textForm(v)};
}

void StringHelper::addSole(std::vector<Arg>& args, const nlohmann::json& v) {
    // A lone pair is taken apart as a list: ["name", "Ann"] fills {0} and {1}, while [["name",
    // "Ann"]] fills {name}.
    if (!v.is_array()) {
        args.push_back(arg(v));
        return;
    }
    for (const auto& e : v) args.push_back(arg(e));
}

std::string StringHelper::fill(std::string_view text, const std::vector<Arg>& args) {
    std::string out(text);
    // A named value uses up a position too, so a plain value after it fills {1}. A later value
    // also fills its placeholder where an earlier value brought it in.
    for (size_t k = 0; k < args.size(); ++k) {
        const Arg& a = args[k];
        const std::string key = "{" + (a.name.empty() ? std::to_string(k) : a.name) + "}";
        // Scans on after each filled value, so a value that holds its own placeholder ends the search.
        for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + a.value.size())) {
            out.replace(at, key.size(), a.value);
        }
    }
    return out;
}

std::string StringHelper::plural(int64_t n, std::string_view one, std::string_view few,
                                 std::string_view many) {
    const int64_t r100 = n % 100, r10 = n % 10;
    // Comes before the last digit is looked at: 12 and 111 give many, though their last digits
    // alone would give few and one.
    if (r100 >= 11 && r100 <= 19) return std::string(many);
    if (r10 >= 2 && r10 <= 4) return std::string(few);
    if (r10 == 1) return std::string(one);
    return std::string(many);
}

std::string StringHelper::convertToHHMMSS(double t) {
    // Written as a negation so that NaN, which fails the comparison, becomes 0 too. 3725.9 goes on
    // to give 5, 2 and 1, so "01:02:05".
    if (!(t > 0)) t = 0;
    const uint32_t s = ConvertHelper::toUInt32(std::fmod(t, 60));
    const uint32_t m = ConvertHelper::toUInt32(std::fmod(t, 3600) / 60);
    const uint32_t h = ConvertHelper::toUInt32(t / 3600);
    auto two = [](uint32_t v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); };
    std::string out = h != 0 ? two(h) + ":" : std::string();
    return out + two(m) + ":" + two(s);
}

namespace {
// The length of the UTF-8 sequence that starts at i, or 1 for a byte that starts none.
size_t sequenceLength(std::string_view s, size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const size_t n = lead >= 0xF0 && lead <= 0xF4   ? 4
                     : lead >= 0xE0                 ? 3
                     : lead >= 0xC2 && lead <= 0xDF ? 2
                                                    : 1;
    // A sequence cut off by the end of the text counts as single bytes, which keeps toLowerCase's
    // read of the second byte in range.
    if (n == 1 || (lead >= 0x80 && lead < 0xC2) || i + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}
}  // namespace

std::string StringHelper::toLowerCase(std::string_view text) {
    std::string out(text);
    // Each replacement has as many bytes as the letter it replaces, so the text changes in place
    // and n stays right.
    for (size_t i = 0; i < out.size();) {
        const size_t n = sequenceLength(out, i);
        const auto c = static_cast<unsigned char>(out[i]);
        if (n == 1) {
            if (c >= 'A' && c <= 'Z') out[i] = char(c + ('a' - 'A'));
        } else if (n == 2) {
            const auto next = static_cast<unsigned char>(out[i + 1]);
            if (c == 0xC3 && next <= 0x9E && next != 0x97) {
                out[i + 1] = char(next + 0x20);  // U+00C0..U+00DE but the multiplication sign
            } else if (c == 0xD0 && next <= 0x8F) {
                out[i] = char(0xD1), out[i + 1] = char(next + 0x10);  // U+0400..U+040F, Ё among them
            } else if (c == 0xD0 && next <= 0x9F) {
                out[i + 1] = char(next + 0x20);  // А..П
            } else if (c == 0xD0 && next <= 0xAF) {
                out[i] = char(0xD1), out[i + 1] = char(next - 0x20);  // Р..Я
            }
        }
        i += n;
    }
    return out;
}

bool StringHelper::containsIgnoreCase(std::string_view text, std::string_view part) {
    return toLowerCase(text).find(toLowerCase(part)) != std::string::npos;
}
