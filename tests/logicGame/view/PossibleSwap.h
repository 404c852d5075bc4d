#pragma once
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "logicGame/data/GameData.h"

// The swaps that bring about the moves the board model finds possible.

using Swap = std::pair<int, int>;  // two cell numbers

// The swap that brings a possible run about: of its three cells two lie on the run's line, and the
// third is the cell the moving piece leaves, a neighbour of the line's missing cell.
inline std::optional<Swap> swapOfRun(const GameData& model, const GameData::CellList& run) {
    if (run.size() != 3) return std::nullopt;
    for (size_t m = 0; m < 3; ++m) {
        const CellData& mover = *run[m];
        for (const auto& [di, dj] : GameData::listSmallIndex) {
            const int pi = mover.coordI() + di, pj = mover.coordJ() + dj;
            std::vector<std::pair<int, int>> line{{pi, pj}};
            for (size_t k = 0; k < 3; ++k)
                if (k != m) line.emplace_back(run[k]->coordI(), run[k]->coordJ());
            std::sort(line.begin(), line.end());
            auto consecutive = [&](auto along, auto across) {
                return across(line[0]) == across(line[1]) && across(line[1]) == across(line[2]) &&
                       along(line[1]) == along(line[0]) + 1 && along(line[2]) == along(line[0]) + 2;
            };
            auto row = [](const std::pair<int, int>& c) { return c.first; };
            auto column = [](const std::pair<int, int>& c) { return c.second; };
            const bool inRow = consecutive(column, row), inColumn = consecutive(row, column);
            if ((inRow || inColumn) && model.onBoard(pi, pj))
                return Swap{mover.coordI() * model.cols() + mover.coordJ(), pi * model.cols() + pj};
        }
    }
    return std::nullopt;
}

inline Swap swapOfPair(const GameData& model, const GameData::CellList& pair) {
    auto number = [&](const CellData* c) { return c->coordI() * model.cols() + c->coordJ(); };
    return {number(pair[0]), number(pair[1])};
}

// The first possible run's swap, the one a player would see hinted first.
inline std::optional<Swap> firstRunSwap(GameData& model) {
    for (const auto& run : model.getPossibleCombinations().runMoves)
        if (auto swap = swapOfRun(model, run)) return swap;
    return std::nullopt;
}
