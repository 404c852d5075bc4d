#pragma once
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

class GameData;
class LevelInfoData;

// The walk through a level's "tutor_steps" that the level screen's tutorial and headless play both
// take, so that a bot's turns get the pieces the player's get.
//
// A step starts at the end of a turn (the first when the level starts): none once the level's main
// task is complete, and a step with nothing to show yet, naming no cell nor interface object and none
// of its pieces on the board, waits for a later end of turn. The started step's "new_down_specks"
// script the pieces that fall in from then until the next step starts or the tutorial ends. Closing
// the step (its first fall, or the swap of a step that hides after it) leaves them, so a cascade in
// the step's turn takes the rest of its list.
class TutorialSteps {
  public:
    enum class Next {
        Started,   // the next step is the current one now
        Held,      // the main task is complete: no further step
        Waiting,   // the next step has nothing to show yet
        Finished,  // the last step's turn has ended (or there were no steps)
    };

    // The record's "tutor_steps" that are objects; anything else in the list is left out.
    explicit TutorialSteps(const nlohmann::json& levelRecord);

    // The end of a turn on the model's board (null: no board, so no piece to point at).
    Next next(GameData* model, bool mainComplete);
    // The next call of next() starts this earlier step again; a later one is ignored.
    void backTo(int index);
    // The tutorial ends: no piece is scripted from now on.
    static void end(LevelInfoData& level);

    // -1 before the first step.
    int index() const { return _index; }
    const nlohmann::json* current() const;
    bool isLast() const { return _index >= int(_steps.size()) - 1; }
    bool currentHas(const char* key) const;

    // [row, column] pairs of a step's list; anything else in it is left out, with a log line.
    static std::vector<std::pair<int, int>> cells(const nlohmann::json& step, const char* key);
    static std::vector<int> ints(const nlohmann::json& step, const char* key);
    static std::vector<std::string> texts(const nlohmann::json& step, const char* key);

  private:
    std::vector<nlohmann::json> _steps;
    int _index = -1;
};
