/*
 * Holds the count of moves or seconds and mirrors it into a text field that the panel adds as its
 * child. The newest panel built becomes the shared instance. Teardown clears that entry only while
 * it still points at this panel, so a late one cannot unregister its successor.
 */
#include "logicGame/view/panels/GameMovesPanel.h"

#include <string>

#include "UI/elements/ProportionTextField.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "managers/Fonts.h"

namespace {
constexpr int FIELD_WIDTH = 120;
constexpr int FIELD_HEIGHT = 60;
constexpr int FONT_SIZE = 48;
constexpr uint32_t TEXT_COLOR = 0xFFE192;
}  // namespace

GameMovesPanel::GameMovesPanel(const LevelInfoData& level) {
    _instance = this;
    _moves = level.isOnTime() ? level.timeLimit() : level.moveLimit();
    auto field = std::make_unique<ProportionTextField>(FIELD_WIDTH, FIELD_HEIGHT, std::to_string(_moves),
                                                       Fonts::CENTURY_BOLD, FONT_SIZE, TEXT_COLOR, true);
    field->setAutoScale(true);
    field->setHAlign(platform::HAlign::Center);
    field->setName("moves_count");
    _movesField = addChild(std::move(field));
}

GameMovesPanel::~GameMovesPanel() {
    if (_instance == this) _instance = nullptr;
}

void GameMovesPanel::setMoves(int moves) {
    _moves = moves;
    // After disposal has dropped the field, the number alone is kept.
    if (_movesField) _movesField->setText(std::to_string(moves));
}

platform::DisplayObject* GameMovesPanel::getMovesDO() {
    return _movesField;
}

void GameMovesPanel::destroyPanel() {
    if (_instance == this) _instance = nullptr;
    dispose();
}

void GameMovesPanel::onDispose() {
    if (_instance == this) _instance = nullptr;
    // Dropped before the base disposal, so that setMoves and getMovesDO no longer reach the field.
    _movesField = nullptr;
    DisplayObjectContainer::onDispose();
}
