#pragma once
#include <algorithm>
#include <functional>
#include <optional>

#include "logicGame/MainGame.h"
#include "logicGame/data/GameData.h"
#include "logicGame/data/helpers/MovesCounterHelper.h"
#include "logicGame/manager/GameControllerMath3.h"
#include "logicGame/tutorial/Tutorial.h"
#include "logicGame/view/FieldPanel.h"
#include "logicGame/view/PossibleSwap.h"
#include "logicGame/view/elements/VCellFirstLayer.h"
#include "platform/app/TestDriver.h"

// A player on the level screen who plays by touch: the pair a tutorial step shows, a tap on what a
// step without a pair points at, else the move the board would hint, two special pieces together
// before a prism and a prism before a plain run, as a player who knows the game does.
class LevelPlayer {
  public:
    explicit LevelPlayer(platform::TestDriver& driver) : _driver(driver) {}

    // Whether the level waits for the player's move (no turn, window or loader in the way).
    static bool waiting() {
        MainGame* level = MainGame::instance();
        return level && !level->isEnding() && level->touchable() && level->controller() &&
               level->controller()->gameIsWait() && FieldPanel::instance() &&
               FieldPanel::instance()->active();
    }
    // Steps frames until the level waits for a move, or has ended; false when neither came.
    bool awaitTurn(int maxFrames = 1200) {
        for (int i = 0; i < maxFrames; ++i) {
            if (waiting() || !MainGame::instance() || MainGame::instance()->isEnding()) return true;
            _driver.stepFrames(1);
        }
        return false;
    }
    // Makes one move (or answers a tutorial step); false when there was nothing to do.
    bool move() {
        if (Tutorial* t = Tutorial::instance(); t && t->isOnScreen()) {
            if (t->matchedCount() == 2)
                if (const auto pair = tutorialPair()) return drag(*pair);
            // What such a step asks for is a tap on the thing it points at; the cells it lights
            // beside it (the bombs a booster sets off) are there to be seen.
            const auto focused = t->focusedObjects();
            const auto control = std::find_if(focused.begin(), focused.end(), [](platform::DisplayObject* o) {
                return !dynamic_cast<VCellFirstLayer*>(o);
            });
            if (!focused.empty()) {
                _driver.tap(control != focused.end() ? *control : focused.front());
                _driver.stepFrames(2);
                return true;
            }
        }
        const std::optional<Swap> swap = hint();
        return swap && drag(*swap);
    }
    // Plays until the level is decided or the moves give out; the moves made.
    int playOut(int maxMoves = 200) {
        int made = 0;
        while (made < maxMoves && awaitTurn() && waiting() && move()) ++made;
        return made;
    }

  private:
    static std::optional<Swap> hint() {
        GameData& model = *MainGame::instance()->model();
        const GameData::PossibleCombinations all = model.getPossibleCombinations();
        for (const auto* pairs : {&all.bombPairs, &all.prismMoves})
            if (!pairs->empty()) return swapOfPair(model, pairs->front());
        // Of the runs, the one that lines up the most pieces (a special piece is made of four or
        // more), lower on the board on a tie, where the fall brings more runs about.
        std::optional<Swap> best;
        int bestValue = -1;
        for (const auto& run : all.runMoves) {
            const std::optional<Swap> swap = swapOfRun(model, run);
            if (!swap) continue;
            const int value = lined(model, *swap) * 100 + std::max(swap->first, swap->second) / model.cols();
            if (value > bestValue) {
                bestValue = value;
                best = swap;
            }
        }
        return best;
    }
    // The pieces the swap lines up in runs of three or more, at both of its cells.
    static int lined(const GameData& model, const Swap& swap) {
        const int cols = model.cols();
        const int ai = swap.first / cols, aj = swap.first % cols, bi = swap.second / cols,
                  bj = swap.second % cols;
        auto code = [&](int i, int j) {
            if (i == ai && j == aj) return model.mapCode(bi, bj);
            if (i == bi && j == bj) return model.mapCode(ai, aj);
            return model.mapCode(i, j);
        };
        auto runsAt = [&](int i, int j) {
            const int c = code(i, j);
            int total = 0;
            for (const auto& [di, dj] : {std::pair{0, 1}, std::pair{1, 0}}) {
                int n = 1;
                for (int k = 1; GameData::sameColor(code(i + k * di, j + k * dj), c); ++k) ++n;
                for (int k = 1; GameData::sameColor(code(i - k * di, j - k * dj), c); ++k) ++n;
                if (n >= 3) total += n;
            }
            return total;
        };
        return runsAt(ai, aj) + runsAt(bi, bj);
    }
    // The neighbours the shown step asks to swap.
    static std::optional<Swap> tutorialPair() {
        GameData& model = *MainGame::instance()->model();
        FieldPanel* board = FieldPanel::instance();
        for (int i = 0; i < model.rows(); ++i)
            for (int j = 0; j < model.cols(); ++j)
                for (const auto& [di, dj] : {std::pair{0, 1}, std::pair{1, 0}}) {
                    VCellFirstLayer* a = board->getCellByCoords(i, j);
                    VCellFirstLayer* b = board->getCellByCoords(i + di, j + dj);
                    if (a && b && Tutorial::isObjectsReady(*a, *b))
                        return Swap{i * model.cols() + j, (i + di) * model.cols() + j + dj};
                }
        return std::nullopt;
    }
    // Drags one piece onto the other; whether the board took the swap (the turn began).
    bool drag(const Swap& swap) {
        FieldPanel* board = FieldPanel::instance();
        VCellFirstLayer* from = board->getCellById(swap.first);
        VCellFirstLayer* to = board->getCellById(swap.second);
        if (!from || !to) return false;
        const int before = MainGame::instance()->model()->infoMoves()->movesCount();
        _driver.drag(platform::TestDriver::centreOf(from), platform::TestDriver::centreOf(to));
        for (int i = 0; i < 60; ++i) {
            MainGame* level = MainGame::instance();
            if (!level || level->model()->infoMoves()->movesCount() != before ||
                !level->controller()->gameIsWait())
                return true;
            _driver.stepFrames(1);
        }
        return false;
    }

    platform::TestDriver& _driver;
};
