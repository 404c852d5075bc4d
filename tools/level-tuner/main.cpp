// level-tuner: plays every level of a level file N seeded times with the hint bot and writes a
// Markdown table: per level its one-star rate within the level's limit, median and 90th-percentile
// score, moves or seconds left at a win, and three-star rate; the levels outside the set's bounds
// are listed on standard error. With --tune each level's score thresholds and limit are first set
// from its plays (the other keys stay) and the level file is written back in its own layout.
//
//   level-tuner --levels FILE --episodes FILE [--plays N] [--tune] [--only A-B] [--table FILE]
#include <charconv>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "logicGame/headless/LevelTuning.h"

namespace {

using ojson = nlohmann::ordered_json;

constexpr int BAD_INPUT = 2;
constexpr int OUT_OF_BOUNDS = 1;
constexpr const char* USAGE =
    "usage: level-tuner --levels FILE --episodes FILE [--plays N] [--tune] [--only A-B] [--table FILE]\n"
    "  --plays N     plays per level, seeds 1 to N (default 100)\n"
    "  --tune        set thresholds and limits from the plays first, and write the level file back\n"
    "  --only A-B    tune only the levels with ids from A to B; the table still covers all\n"
    "  --table FILE  write the table there (default: standard output)\n"
    "Exit status 1 when a level is outside the bounds, 2 on bad arguments or files.\n";

struct Args {
    std::string levels, episodes, table;
    int plays = 100;
    bool tune = false;
    int from = 0, to = 1 << 30;
};

std::optional<int> number(std::string_view text) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return v;
}

std::string parse(int argc, char** argv, Args& args) {
    for (int k = 1; k < argc; ++k) {
        const std::string_view a = argv[k];
        if (a == "--tune") {
            args.tune = true;
            continue;
        }
        if (k + 1 >= argc) return std::string(a) + " needs a value";
        const std::string_view v = argv[++k];
        if (a == "--levels") {
            args.levels = v;
        } else if (a == "--episodes") {
            args.episodes = v;
        } else if (a == "--table") {
            args.table = v;
        } else if (a == "--plays") {
            const auto n = number(v);
            if (!n || *n < 1) return "--plays wants a count, not \"" + std::string(v) + "\"";
            args.plays = *n;
        } else if (a == "--only") {
            const size_t dash = v.find('-');
            const auto from = number(v.substr(0, dash));
            const auto to = dash == std::string_view::npos ? from : number(v.substr(dash + 1));
            if (!from || !to) return "--only wants ids such as 6-30, not \"" + std::string(v) + "\"";
            args.from = *from;
            args.to = *to;
        } else {
            return "unknown argument " + std::string(a);
        }
    }
    if (args.levels.empty() || args.episodes.empty()) return "--levels and --episodes are required";
    return "";
}

std::optional<ojson> readJson(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    ojson v = ojson::parse(text.str(), nullptr, false);
    if (v.is_discarded() || !v.is_array()) {
        error = path + " holds no JSON list";
        return std::nullopt;
    }
    return v;
}

// The layout of the level files: a record's keys on one line, its board after them, a row a line.
std::string levelFileText(const ojson& levels) {
    const auto value = [](const ojson& v) {
        std::string s = v.dump();
        // ", " and ": " between items, as the files are written by hand; texts keep theirs.
        std::string out;
        bool inText = false;
        for (size_t k = 0; k < s.size(); ++k) {
            const char c = s[k];
            out += c;
            if (c == '"' && (k == 0 || s[k - 1] != '\\')) inText = !inText;
            if (!inText && (c == ',' || c == ':')) out += ' ';
        }
        return out;
    };
    std::string out = "[\n";
    for (size_t i = 0; i < levels.size(); ++i) {
        const ojson& record = levels[i];
        out += "{";
        bool first = true;
        for (const auto& [key, v] : record.items()) {
            if (key == "tile_map") continue;
            out += (first ? "" : ", ") + ojson(key).dump() + ": " + value(v);
            first = false;
        }
        if (const auto map = record.find("tile_map"); map != record.end() && map->is_array()) {
            out += std::string(first ? "" : ",") + "\n  \"tile_map\": [\n";
            for (size_t r = 0; r < map->size(); ++r)
                out += "    " + (*map)[r].dump() + (r + 1 < map->size() ? ",\n" : "\n");
            out += "  ]";
        }
        out += i + 1 < levels.size() ? "},\n" : "}\n";
    }
    return out + "]\n";
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (const std::string error = parse(argc, argv, args); !error.empty()) {
        std::cerr << "level-tuner: " << error << "\n" << USAGE;
        return BAD_INPUT;
    }
    std::string error;
    std::optional<ojson> levels = readJson(args.levels, error);
    const std::optional<ojson> episodesOrdered = levels ? readJson(args.episodes, error) : std::nullopt;
    if (!levels || !episodesOrdered) {
        std::cerr << "level-tuner: " << error << "\n";
        return BAD_INPUT;
    }
    const nlohmann::json episodes = nlohmann::json::parse(episodesOrdered->dump());

    if (args.tune) {
        for (ojson& record : *levels) {
            const int id =
                record.is_object() && record.value("id", ojson()).is_number() ? record["id"].get<int>() : 0;
            if (id < args.from || id > args.to) continue;
            const LevelTuning::Place place = LevelTuning::placeOf(id, episodes);
            if (place.count == 0) continue;
            record = LevelTuning::tune(record, place, {.plays = args.plays});
            std::cerr << "tuned level " << id << ": " << record["score_targets"].dump() << ", limit "
                      << record.value("move_limit", 0) << " moves / " << record.value("time_limit", 0)
                      << " s\n";
        }
        std::ofstream(args.levels, std::ios::binary) << levelFileText(*levels);
    }

    std::vector<LevelTuning::Stats> stats;
    for (const ojson& record : *levels)
        stats.push_back(LevelTuning::measure(nlohmann::json::parse(record.dump()), args.plays));
    const std::string text = "Each level played " + std::to_string(args.plays) +
                             " times by the hint bot (seeds 1 to " + std::to_string(args.plays) + ").\n\n" +
                             LevelTuning::table(stats);
    if (args.table.empty())
        std::cout << text;
    else
        std::ofstream(args.table, std::ios::binary) << text;
    const std::vector<std::string> faults =
        LevelTuning::faults(stats, episodes, stats.empty() ? 0 : static_cast<size_t>(args.plays));
    for (const std::string& f : faults) std::cerr << f << "\n";
    return faults.empty() ? 0 : OUT_OF_BOUNDS;
}
