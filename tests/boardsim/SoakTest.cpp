#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "boardsim/LevelSet.h"
#include "logicGame/data/GameData.h"
#include "logicGame/data/elements/CellData.h"
#include "logicGame/data/elements/SpeckData.h"
#include "logicGame/headless/HeadlessPlay.h"
#include "logicGame/support/BoardFixture.h"
#include "support/FixtureLevels.h"

using nlohmann::json;

namespace {

// Every level of both sets, a few seeds each, played for this many turns: a play that ends sooner
// is followed by the next play of the level. The sanitizer build plays fewer seeds; a longer soak
// sets MATCH3_SOAK_SEEDS.
constexpr int kTurns = 300;
uint64_t seeds() {
    if (const char* n = std::getenv("MATCH3_SOAK_SEEDS")) return std::strtoull(n, nullptr, 10);
#ifdef NDEBUG
    return 4;
#else
    return 2;
#endif
}

// Follows one play's pieces and cells and checks the model after every turn: the code map against
// the piece records, records only appended and never brought back once removed, and nothing
// outside the board ever touched.
class Watch {
  public:
    explicit Watch(GameData& game) : _game(&game) {
        _length = game.lengthListSpeak();
        for (int id = 0; id < _length; ++id) follow(id);
        _subs.push_back(
            game.logicEvents().add(LogicGameEvent::EVENT_SPECK_ADD, [this](const LogicGameEvent& e) {
                if (e.data() != _length)
                    fault("record " + std::to_string(e.data()) + " added as the " + std::to_string(_length) +
                          "th");
                ++_length;
                follow(e.data());
            }));
        const int cells = game.rows() * game.cols();
        // Keys beside the board's numbers: no cell event may ever carry one.
        for (int n = -game.cols(); n < 0; ++n) strayCell(n);
        for (int n = cells; n < cells + game.cols(); ++n) strayCell(n);
    }

    // The faults found since the last call, and those of the board as it stands.
    std::vector<std::string> check() {
        const GameData& g = *_game;
        if (const auto r = boardInvariants(g); !r) fault(r.message());
        if (g.lengthListSpeak() != _length) fault("the piece list changed its length without an event");
        std::vector<char> seen(static_cast<size_t>(g.lengthListSpeak()), 0);
        for (int i = 0; i < g.rows(); ++i) {
            for (int j = 0; j < g.cols(); ++j) {
                const int id = g.getCell(i, j)->speckId;
                if (id < 0) continue;
                if (id >= g.lengthListSpeak()) {
                    fault("cell " + at(i, j) + " points past the piece list");
                    continue;
                }
                if (seen[static_cast<size_t>(id)]++) fault("record " + std::to_string(id) + " on two cells");
                if (_gone[static_cast<size_t>(id)])
                    fault("removed record " + std::to_string(id) + " is back on " + at(i, j));
            }
        }
        // The border of the code map reads "outside" everywhere.
        for (int i = -GameData::FENCE; i < g.rows() + 2 * GameData::FENCE; ++i)
            for (int j = -GameData::FENCE; j < g.cols() + 2 * GameData::FENCE; ++j)
                if (!g.onBoard(i, j) && g.mapCode(i, j) != -2)
                    fault("the border at " + at(i, j) + " holds " + std::to_string(g.mapCode(i, j)));
        return std::exchange(_faults, {});
    }

  private:
    static std::string at(int i, int j) { return "(" + std::to_string(i) + ", " + std::to_string(j) + ")"; }
    void fault(std::string what) { _faults.push_back(std::move(what)); }
    void follow(int id) {
        if (static_cast<size_t>(id) >= _gone.size()) _gone.resize(static_cast<size_t>(id) + 1, 0);
        _subs.push_back(SpeckData::dispatcher()->add(id, [this](const SpeckEvent& e) {
            char& gone = _gone[static_cast<size_t>(e.id)];
            if (e.change == SpeckEvent::Change::Delete || e.change == SpeckEvent::Change::Remove) {
                if (gone) fault("record " + std::to_string(e.id) + " removed twice");
                gone = 1;
            } else if (gone) {
                fault("removed record " + std::to_string(e.id) + " changed again (" + std::string(e.key()) +
                      ")");
            }
        }));
    }
    void strayCell(int n) {
        _subs.push_back(CellData::dispatcher()->add(n, [this, n](const CellEvent&) {
            fault("an event for cell " + std::to_string(n) + ", which is not on the board");
        }));
    }

    GameData* _game;
    int _length = 0;
    std::vector<char> _gone;
    std::vector<std::string> _faults;
    std::vector<platform::Subscription> _subs;
};

// A level of the tests' own set, of the shipped one, or of the boards with oil over staples or ice.
enum class Set { fixture, shipped, spread };
struct SoakLevel {
    Set set;
    int id;
};

json levels(Set set) {
    switch (set) {
        case Set::shipped:
            return levelSet();
        case Set::spread:
            return spreadLevelSet();
        case Set::fixture:
            break;
    }
    return fixtureLevelSet();
}

std::string setName(Set set) {
    switch (set) {
        case Set::shipped:
            return "shipped";
        case Set::spread:
            return "spread";
        case Set::fixture:
            break;
    }
    return "level";
}

std::vector<SoakLevel> levelIds() {
    std::vector<SoakLevel> ids;
    for (const Set set : {Set::fixture, Set::shipped, Set::spread})
        for (const json& level : levels(set)) ids.push_back({set, level["id"].get<int>()});
    return ids;
}

class Soak : public ::testing::TestWithParam<SoakLevel> {};

TEST_P(Soak, EveryTurnKeepsTheBoardsInvariants) {
    json level;
    for (const json& l : levels(GetParam().set))
        if (l["id"] == GetParam().id) level = l;
    for (uint64_t seed = 1; seed <= seeds(); ++seed) {
        int played = 0;
        int faults = 0;
        for (uint64_t play = 0; played < kTurns && faults == 0; ++play) {
            const uint64_t playSeed = seed * 1000 + play;
            HeadlessPlay p(std::make_shared<json>(level), playSeed, {.turns = kTurns - played});
            ASSERT_TRUE(p.ok()) << p.error();
            Watch watch(p.model());
            p.run([&](const HeadlessPlay&, const HeadlessPlay::Turn& t) {
                for (const std::string& f : watch.check()) {
                    ADD_FAILURE() << "seed " << playSeed << ", turn " << t.number << ": " << f;
                    ++faults;
                }
            });
            ASSERT_NE(p.result(), "stalled") << "seed " << playSeed;
            // A play whose bot found nothing to do still ends the level; count it as a turn.
            played += std::max<int>(1, static_cast<int>(p.turns().size()));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, Soak, ::testing::ValuesIn(levelIds()),
                         [](const ::testing::TestParamInfo<SoakLevel>& info) {
                             return setName(info.param.set) + std::to_string(info.param.id);
                         });

}  // namespace
