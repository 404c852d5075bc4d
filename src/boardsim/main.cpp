// board-sim: plays one level of a level file without a screen and prints what happened.
//
//   board-sim --levels FILE --level ID --seed N --turns T [--bot random|first] [--swaps A:B,...]
//             [--bench]
//   board-sim --help | --legend
//
// The transcript (JSON on standard output) lists per turn the swap, whether the board took it, the
// score, the moves (or seconds) left, the targets and the board's codes, and at the end the result.
// The same arguments give the same transcript, byte for byte. With --bench the level is played
// again and again (seeds N, N + 1, ...) for about a second and the accepted swaps per second of
// real time are printed instead. Bad arguments, an unreadable level file or an unknown level end
// with a message on standard error and exit status 2, and so does a levels file that is no
// regular file or is larger than 64 MB. --swaps names the first swaps by the cell
// numbers of their two cells (the first is the one the player drags from); the bot plays on after
// them, and --turns may then be left out to play just those. --legend explains the transcript.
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
    "[--swaps A:B,...] [--bench]\n"
    "       board-sim --help | --legend\n";

constexpr const char* HELP =
    "Plays one level of a level file without a screen and prints a JSON transcript: the start board,\n"
    "one line per turn and the result. The same arguments give the same transcript, byte for byte.\n"
    "\n"
    "  --levels FILE       the level file (a JSON list of level records)\n"
    "  --level ID          the id of the level to play\n"
    "  --seed N            the seed of every random draw of the play\n"
    "  --turns T           play at most T swaps (the level may end sooner)\n"
    "  --bot random|first  the hinted move drawn at random (the default), or the first possible move\n"
    "  --swaps A:B,...     play these swaps first, by the cell numbers (row * columns + column) of the\n"
    "                      cell dragged from and the cell dragged to; without --turns just these\n"
    "  --bench             play the level again and again (seeds N, N + 1, ...) for about a second and\n"
    "                      print the accepted swaps per second instead\n"
    "  --legend            explain the transcript's fields and codes\n"
    "  --help              this text\n"
    "\n"
    "Bad arguments, an unreadable level file or an unknown level end with a message and status 2.\n";

constexpr const char* LEGEND =
    "Transcript\n"
    "  level, seed, bot    the arguments of the play\n"
    "  start               the board's codes before the first swap, one list per row\n"
    "  turns               one record per swap:\n"
    "    turn              1, 2, ...\n"
    "    swap              [from, to]: the cell numbers (row * columns + column) of the two cells\n"
    "    accepted          whether the board took the swap (a refused swap takes its turn too)\n"
    "    refused           with a swap that names a cell off the board, or two cells that are no\n"
    "                      neighbours: why it could be no move\n"
    "    score             the score after the turn\n"
    "    moves             the moves left; on a timed level the seconds left\n"
    "    targets           one [count, need] pair per main target, in the order of the level's\n"
    "                      target_type list; the count stops at the need\n"
    "    targets_met       how many of those pairs reached their need\n"
    "    board             the board's codes after the turn\n"
    "  result              status, score, stars (0 to 3), turns played, accepted_swaps, and chest_wins\n"
    "                      (the prizes of the chests opened on a won level)\n"
    "\n"
    "Board codes\n"
    "  -2  outside the board            -1  a cell without a piece\n"
    "   0  a cell that has had no place for a piece\n"
    "  otherwise a piece: its kind plus its colour\n"
    "    colour  1 orange, 2 violet, 3 blue, 4 green, 5 white, 6 red\n"
    "    kind    0 plain, 10 vertical strip, 20 horizontal strip, 30 bomb, 40 dynamite, 60 chest,\n"
    "            70 barrel, 80 gem, 90 plastic box; combined blasts 100 two strips, 110 two bombs,\n"
    "            120 strip and bomb, 130 prism and strip, 140 prism and bomb\n"
    "    without a colour  50 prism, 150 two prisms, 201 trolley, 202 sandstone\n"
    "\n"
    "Targets (by the id in the level's target_type)\n"
    "  1211 score           the score\n"
    "  1221 stars           the stars\n"
    "  1000 + piece code    pieces of that code removed (1001 orange ... 1006 red, 1061 chests,\n"
    "                       1071 barrels, 1081 gems, 1091 plastic boxes, 1201 trolleys, 1202 sandstone)\n"
    "  10 tiles, 11 iron tiles, 100 earth, 101 gold, 102 platinum, 103 to 107 column parts,\n"
    "  108 staples, 109 ice, 110 oil   layers of that code broken\n"
    "\n"
    "Result status\n"
    "  win             every main target met with at least one star\n"
    "  loose_no_moves  the moves (or seconds) ran out first\n"
    "  loose_bad_move  a barrel's fuse burnt down\n"
    "  loose_exit      the board had no possible move left, even after a reshuffle\n"
    "  unfinished      the turns ran out before the level was decided\n"
    "  stalled         the play stopped with nothing left to wait for\n";

struct Args {
    const char* print = nullptr;  // --help or --legend: the text to print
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
        if (a == "--help" || a == "-h" || a == "--legend") {
            args.print = a == "--legend" ? LEGEND : HELP;
            return "";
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
    // Nobody reads the boards of a measured play.
    const HeadlessPlay::Options options{
        .turns = *args.turns, .bot = args.bot, .recordBoards = false, .swaps = args.swaps};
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
    if (args.print) {
        std::cout << (args.print == HELP ? USAGE : "") << args.print;
        return 0;
    }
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
