#include "utils/StringHelper.h"

#include <cmath>

#include "utils/ConvertHelper.h"

StringHelper::Arg StringHelper::arg(const nlohmann::json& v) {
    if (v.is_array() && v.size() == 2 && !v[0].is_null())
        return {ConvertHelper::textForm(v[0]), ConvertHelper::textForm(v[1])};
    return {{}, ConvertHelper::textForm(v)};
}

void StringHelper::addSole(std::vector<Arg>& args, const nlohmann::json& v) {
    if (!v.is_array()) {
        args.push_back(arg(v));
        return;
    }
    for (const auto& e : v) args.push_back(arg(e));
}

std::string StringHelper::fill(std::string_view text, const std::vector<Arg>& args) {
    std::string out(text);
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
    if (r100 >= 11 && r100 <= 19) return std::string(many);
    if (r10 >= 2 && r10 <= 4) return std::string(few);
    if (r10 == 1) return std::string(one);
    return std::string(many);
}

std::string StringHelper::convertToHHMMSS(double t) {
    if (!(t > 0)) t = 0;
    const uint32_t s = ConvertHelper::toUInt32(std::fmod(t, 60));
    const uint32_t m = ConvertHelper::toUInt32(std::fmod(t, 3600) / 60);
    const uint32_t h = ConvertHelper::toUInt32(t / 3600);
    auto two = [](uint32_t v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); };
    std::string out = h != 0 ? two(h) + ":" : std::string();
    return out + two(m) + ":" + two(s);
}
