// board-sim: plays one level of a level file without a screen and prints what happened.
//
//   board-sim --levels FILE --level ID --seed N --turns T [--bot random|first] [--swaps A:B,...]
//             [--bench]
//
// The transcript (JSON on standard output) lists per turn the swap, whether the board took it, the
// score, the moves (or seconds) left, the targets and the board's codes, and at the end the result.
// The same arguments give the same transcript, byte for byte. With --bench the level is played
// again and again (seeds N, N + 1, ...) for about a second and the accepted swaps per second of
// real time are printed instead. Bad arguments, an unreadable level file or an unknown level end
// with a message on standard error and exit status 2, and so does a levels file that is no
// regular file or is larger than 64 MB. --swaps names the first swaps by the cell
// numbers of their two cells (the first is the one the player drags from); the bot plays on after
// them, and --turns may then be left out to play just those.
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "logicGame/headless/HeadlessPlay.h"
#include "platform/core/Json.h"
#include "utils/ConvertHelper.h"

namespace {

constexpr int BAD_INPUT = 2;
constexpr uintmax_t MAX_LEVELS_FILE_BYTES = uintmax_t{64} << 20;
constexpr const char* USAGE =
    "usage: board-sim --levels FILE --level ID --seed N --turns T [--bot random|first] "
    "[--swaps A:B,...] [--bench]\n";

struct Args {
    std::string levels;
    std::optional<int> level;
    std::optional<uint64_t> seed;
    std::optional<int> turns;
    HeadlessPlay::Bot bot = HeadlessPlay::Bot::Random;
    std::vector<std::pair<int, int>> swaps;
    bool bench = false;
};

template <class T>
std::optional<T> number(std::string_view text) {
    T v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// "9:8,3:4" as pairs of cell numbers; none for a text of any other form.
std::optional<std::vector<std::pair<int, int>>> swapList(std::string_view text) {
    std::vector<std::pair<int, int>> out;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view pair = text.substr(0, comma);
        const size_t colon = pair.find(':');
        if (colon == std::string_view::npos) return std::nullopt;
        const std::optional<int> a = number<int>(pair.substr(0, colon));
        const std::optional<int> b = number<int>(pair.substr(colon + 1));
        if (!a || !b || *a < 0 || *b < 0) return std::nullopt;
        out.emplace_back(*a, *b);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
        if (text.empty()) return std::nullopt;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

int fail(const std::string& message) {
    std::cerr << "board-sim: " << message << "\n" << USAGE;
    return BAD_INPUT;
}

// An error text, or "" when the arguments are complete and well formed.
std::string parse(int argc, char** argv, Args& args) {
    for (int k = 1; k < argc; ++k) {
        const std::string_view a = argv[k];
        if (a == "--bench") {
            args.bench = true;
            continue;
        }
        if (k + 1 >= argc) return std::string(a) + " needs a value";
        const std::string_view v = argv[++k];
        if (a == "--levels") {
            args.levels = v;
        } else if (a == "--level") {
            if (!(args.level = number<int>(v)))
                return "--level wants a level id, not \"" + std::string(v) + "\"";
        } else if (a == "--seed") {
            if (!(args.seed = number<uint64_t>(v)))
                return "--seed wants a whole number, not \"" + std::string(v) + "\"";
        } else if (a == "--turns") {
            args.turns = number<int>(v);
            if (!args.turns || *args.turns < 0)
                return "--turns wants a count, not \"" + std::string(v) + "\"";
        } else if (a == "--swaps") {
            auto swaps = swapList(v);
            if (!swaps) return "--swaps wants cell pairs such as 9:8,3:4, not \"" + std::string(v) + "\"";
            args.swaps = std::move(*swaps);
        } else if (a == "--bot") {
            if (v == "random")
                args.bot = HeadlessPlay::Bot::Random;
            else if (v == "first")
                args.bot = HeadlessPlay::Bot::First;
            else
                return "--bot is random or first, not \"" + std::string(v) + "\"";
        } else {
            return "unknown argument " + std::string(a);
        }
    }
    if (!args.turns && !args.swaps.empty()) args.turns = static_cast<int>(args.swaps.size());
    if (args.levels.empty() || !args.level || !args.seed || !args.turns)
        return "--levels, --level, --seed and --turns (or --swaps) are required";
    return "";
}

// The whole text of the levels file, or an error text. Only a regular file of a sane size is read:
// a device or a pipe could feed the reader without end.
std::string readLevelsFile(const std::string& path, std::string& text) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) return "cannot read the level file " + path;
    if (!std::filesystem::is_regular_file(status)) return "the level file " + path + " is no regular file";
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return "cannot read the level file " + path;
    if (size > MAX_LEVELS_FILE_BYTES)
        return "the level file " + path + " is larger than " + std::to_string(MAX_LEVELS_FILE_BYTES >> 20) +
               " MB";
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot read the level file " + path;
    text.assign(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    text.resize(static_cast<size_t>(in.gcount()));
    return "";
}

// The level's record from the file, or an error text.
std::string findLevel(const Args& args, std::shared_ptr<nlohmann::json>& record) {
    std::string text;
    if (std::string error = readLevelsFile(args.levels, text); !error.empty()) return error;
    std::string why;
    const std::optional<nlohmann::json> parsed = platform::parseJson(text, &why);
    if (!parsed) return "the level file " + args.levels + " is no valid JSON: " + why;
    const nlohmann::json& levels = *parsed;
    if (!levels.is_array()) return "the level file " + args.levels + " holds no list of levels";
    for (const nlohmann::json& l : levels) {
        if (l.is_object() && ConvertHelper::getAsInt(ConvertHelper::find(l, "id")) == *args.level) {
            record = std::make_shared<nlohmann::json>(l);
            return "";
        }
    }
    return "the level file " + args.levels + " has no level " + std::to_string(*args.level);
}

int bench(const Args& args, const nlohmann::json& record) {
    using Clock = std::chrono::steady_clock;
    const HeadlessPlay::Options options{.turns = *args.turns, .bot = args.bot, .swaps = args.swaps};
    long swaps = 0;
    int plays = 0;
    Clock::duration spent{};
    while (plays == 0 || spent < std::chrono::seconds(1)) {
        HeadlessPlay play(std::make_shared<nlohmann::json>(record), *args.seed + static_cast<uint64_t>(plays),
                          options);
        const auto start = Clock::now();
        play.run();
        spent += Clock::now() - start;
        swaps += play.acceptedSwaps();
        ++plays;
        if (swaps == 0 && plays >= 100) break;  // a level the bot cannot play
    }
    const double seconds = std::chrono::duration<double>(spent).count();
    const nlohmann::json out = {
        {"level", *args.level},
        {"plays", plays},
        {"accepted_swaps", swaps},
        {"seconds", seconds},
        {"swaps_per_second", seconds > 0 ? static_cast<double>(swaps) / seconds : 0.0}};
    std::cout << out.dump() << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (const std::string error = parse(argc, argv, args); !error.empty()) return fail(error);
    std::shared_ptr<nlohmann::json> record;
    if (const std::string error = findLevel(args, record); !error.empty()) return fail(error);

    {
        // A record the board cannot be built from is refused before anything is played.
        HeadlessPlay probe(std::make_shared<nlohmann::json>(*record), *args.seed, {});
        if (!probe.ok()) return fail(probe.error());
    }
    if (args.bench) return bench(args, *record);

    HeadlessPlay play(record, *args.seed, {.turns = *args.turns, .bot = args.bot, .swaps = args.swaps});
    play.run();
    std::cout << play.transcriptText();
    return 0;
}
