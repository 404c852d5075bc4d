#pragma once
#include <array>
#include <optional>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Geometry.h"

class LevelInfoData;
class ProportionTextField;

// The score of the running level and the stars it has reached against the level's three score
// thresholds. The score only grows; each write shows it, fills the star marks it reaches (never
// taking one back) and sets the score target of both task panels. The phone form draws the star bar
// and the chest badge through the hooks.
class GameScorePanel : public platform::DisplayObjectContainer {
  public:
    static constexpr int STARS = 3;

    explicit GameScorePanel(const LevelInfoData& level);
    ~GameScorePanel() override;

    static GameScorePanel* instance() { return _instance; }

    int score() const { return _score; }
    // A lower value than the one shown is refused: points are only ever added.
    void setScore(int score);
    // The filled star marks, 0 to 3.
    int stars() const { return _stars; }
    const std::array<int, STARS>& thresholds() const { return _thresholds; }

    virtual std::optional<platform::Point> getChestCoords() { return std::nullopt; }
    virtual void updateChestCount() {}
    virtual void relocaleView() {}
    virtual void destroyPanel();

    ProportionTextField* scoreField() const { return _scoreField; }

    const char* typeName() const override { return "GameScorePanel"; }

    static void reset() { _instance = nullptr; }

  protected:
    // The mark of a star (0 to 2) turns from empty to filled.
    virtual void fillStar(int /*index*/) {}
    // The score has changed: the bar follows it.
    virtual void updateProgress() {}
    void onDispose() override;

    ProportionTextField* _scoreField = nullptr;

  private:
    int _score = 0;
    int _stars = 0;
    std::array<int, STARS> _thresholds{};

    static inline GameScorePanel* _instance = nullptr;
};
