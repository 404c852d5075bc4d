#pragma once
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

class LevelInfoData;

// The rules by which a level's tasks are read and drawn, shared by the level screen's task panels
// and the play without a screen, so that both win and award on the same targets.
class TaskRules {
  public:
    struct Target {
        int id = 0;
        int need = 0;
        bool operator==(const Target&) const = default;
    };
    // A drawn secondary task: its target and its award (index 0 to 2, award id = index + 1).
    struct SecondaryTask {
        Target target;
        int awardIdx = 0;
    };

    static constexpr int MAX_MAIN_TARGETS = 3;
    static constexpr int AWARD_COUNT = 3;
    // On this level, while its tutorial runs, the secondary task is the one the tutorial explains.
    static constexpr int TUTORIAL_LEVEL = 6;
    static constexpr size_t TUTORIAL_TARGET_IDX = 2;

    // The first three [id, need] entries of "target_type", in order; malformed entries are left out
    // with a log line.
    static std::vector<Target> mainTargets(const LevelInfoData& level);
    // The targets a win needs: one per id, a later entry replacing an earlier one with the same id.
    static std::vector<Target> distinctById(const std::vector<Target>& targets);

    // The secondary list a draw uses: "secondary_target_type_main" while no re-roll was bought and
    // it has entries, else "secondary_target_type"; a level that gives only the first list draws
    // from it again. Null when neither has entries.
    static const nlohmann::json* secondaryList(const LevelInfoData& level, bool firstList);
    // A secondary task needs a list to draw from and the chances of the awards.
    static bool hasSecondaryTask(const LevelInfoData& level);
    // One draw of a target (by the entries' percents), then one of an award; none without a task.
    static std::optional<SecondaryTask> drawSecondaryTask(const LevelInfoData& level, bool firstList,
                                                          bool tutorialRunning);
    // The index an award walk gives, 0 when it selects none or an award the game does not have.
    static int drawAwardIdx(const nlohmann::json* awards);
};
