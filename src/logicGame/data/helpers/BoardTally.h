#pragma once
#include <array>
#include <span>
#include <vector>

#include "logicGame/StaticData.h"
#include "logicGame/data/elements/DeletedInfo.h"

class CellData;

// How the views add up a level's score and target counts while they show the model's changes. The
// model only prices each removal; the piece and cell views on the screen and the headless board
// count by these same rules, so a play scores alike with and without a screen.
class BoardTally {
  public:
    // The points of one shown change, each of them one popup, in order.
    struct Awards {
        std::array<int, 2> points{};
        int count = 0;
        std::span<const int> list() const { return {points.data(), static_cast<size_t>(count)}; }
        int total() const { return points[0] + points[1]; }
        void add(int p) { points[static_cast<size_t>(count++)] = p; }
    };

    // A piece the model removed, by the code the model holds for it: a trolley's and a sandstone's
    // own bonus first, then the record's points.
    static Awards removalAwards(int code, const DeletedInfo& record);
    // The target a removed piece counts for: its code + SPEAK_MAIN, once.
    static constexpr int removalTargetId(int code) { return code + StaticData::SPEAK_MAIN; }
    // A piece converted by a match or a blast: the record's points, if any.
    static constexpr int conversionAward(const DeletedInfo& record) {
        return record.score > 0 ? record.score : 0;
    }
    // A plastic box hit into its drop.
    static constexpr int BOX_CONVERSION_AWARD = StaticData::SCORE_MATCH_PLASTICBOX;
    // A gem losing its stone and a piece swallowed by oil score nothing and count for nothing.

    // The two cell views that show layers: the first layer (10..99: tiles, portals, rails) and the
    // third (100..999: earth and the rest).
    enum class LayerView { First, Third };
    // The code the view shows for the cell, -1 for none of its range.
    static int shownLayer(LayerView view, const CellData& cell);
    // Whether the view counts a broken layer of this code (the other view of the cell counts the
    // rest). The broken code itself is the target id it counts for.
    static constexpr bool countsBrokenLayer(LayerView view, int brokenCode) {
        return view == LayerView::First ? brokenCode < 100 : brokenCode >= 100 && brokenCode <= 999;
    }
    // The points of a broken layer: those of the code the view showed when the break arrived, which
    // is still the code before the break (and may differ from it while a break clip plays).
    static constexpr int brokenLayerAward(int shownCode) { return StaticData::explodeScore(shownCode); }

    // The targets of a prism pack that the lightning strikes, in the order it strikes them: those
    // whose cell is on the board (0 .. cellCount - 1), shuffled. Draws one random value per target.
    static void prismTargets(std::vector<DeletedInfo>& records, int cellCount);
};
