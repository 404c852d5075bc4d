/*
 * Turns an accepted score into its visible effects: the number, the newly reached stars, the
 * progress bar and the score targets of the side panel. Drawing the stars and the bar is left to
 * virtual hooks. The star count cannot fall, because a score that is not higher is dropped at the
 * start.
 */
#include "logicGame/view/panels/GameScorePanel.h"

#include <algorithm>
#include <climits>
#include <string>

#include "UI/elements/ProportionTextField.h"
#include "logicGame/StaticData.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "logicGame/view/panels/LeftPanel.h"
#include "managers/Fonts.h"

namespace {
constexpr int FIELD_WIDTH = 160;
constexpr int FIELD_HEIGHT = 40;
constexpr int FONT_SIZE = 30;
constexpr uint32_t TEXT_COLOR = 0xFFFFFF;
}  // namespace

GameScorePanel::GameScorePanel(const LevelInfoData& level) {
    _instance = this;
    // A threshold the record lacks is never reached.
    _thresholds.fill(INT_MAX);
    // A shorter list leaves the remaining thresholds at INT_MAX; a longer one is cut at three.
    if (const auto& targets = level.scoreTargets())
        for (size_t k = 0; k < _thresholds.size() && k < targets->size(); ++k) _thresholds[k] = (*targets)[k];
    auto field = std::make_unique<ProportionTextField>(FIELD_WIDTH, FIELD_HEIGHT, "0", Fonts::CENTURY_BOLD,
                                                       FONT_SIZE, TEXT_COLOR, true);
    field->setAutoScale(true);
    field->setName("score_count");
    _scoreField = addChild(std::move(field));
}

GameScorePanel::~GameScorePanel() {
    if (_instance == this) _instance = nullptr;
}

void GameScorePanel::setScore(int score) {
    if (score <= _score) return;
    // Stored before the hooks run, since the bar reads it back through score().
    _score = score;
    _scoreField->setText(std::to_string(score));
    int reached = -1;
    for (int k = 0; k < STARS; ++k)
        if (score >= _thresholds[size_t(k)]) reached = k;
    // One jump may fill several stars: with thresholds 100, 200 and 300, going from 50 to 250
    // gives reached = 1 and fills marks 0 and 1.
    for (; _stars <= reached; ++_stars) fillStar(_stars);
    updateProgress();
    LeftPanel::setNencyCounter(StaticData::SCORE, score);
    LeftPanel::setRichieCounter(StaticData::SCORE, score);
}

void GameScorePanel::destroyPanel() {
    if (_instance == this) _instance = nullptr;
    dispose();
}

void GameScorePanel::onDispose() {
    if (_instance == this) _instance = nullptr;
    _scoreField = nullptr;
    DisplayObjectContainer::onDispose();
}
