/*
 * Adds a title above the count and lays both out against a plate given in the parent's space. The
 * panel takes over the plate's position and scale, so its fields are placed in design pixels.
 * Wording and placing are separate: relocaleView sets the title's text, updateView moves the
 * fields.
 */
#include "logicGame/view/panels/GameMovesPanelMobile.h"

#include "UI/elements/ProportionTextField.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "managers/Fonts.h"
#include "managers/Language.h"

namespace {
constexpr uint32_t TITLE_COLOR = 0xFFFFFF;
// The head of the plate that the counter takes, in design pixels.
constexpr float HEAD = 130;
}  // namespace

GameMovesPanelMobile::GameMovesPanelMobile(const LevelInfoData& level) : GameMovesPanel(level) {
    _timed = level.isOnTime();
    auto title = std::make_unique<ProportionTextField>(TITLE_WIDTH, TITLE_HEIGHT, "", Fonts::CENTURY_BOLD,
                                                       TITLE_SIZE, TITLE_COLOR, true);
    title->setAutoScale(true);
    title->setHAlign(platform::HAlign::Center);
    title->setName("moves_title");
    _title = addChild(std::move(title));
    // Gives the title, created empty, its first text.
    relocaleView();
}

void GameMovesPanelMobile::updateView(const platform::Rect& plate, float scale, bool upright) {
    setPosition(plate.x, plate.y);
    setScale(scale);
    // A plate 240 wide at scale 2 is 120 across; a scale of zero counts as 1 to avoid the
    // division.
    const float across = (upright ? plate.width : plate.height) / (scale > 0 ? scale : 1);
    // Flat: the plate's head is its left end; upright: its top.
    const float boxW = upright ? across : HEAD;
    const float countH = _movesField ? _movesField->height() : 0;
    // Flat, title and count are centred as one block: across 130 with a count 60 high gives (130 -
    // 30 - 60) / 2 = 20.
    const float top = upright ? 15 : (across - TITLE_HEIGHT - countH) / 2;
    const float left = upright ? 0 : 15;
    if (_title) _title->setPosition(left + (boxW - float(TITLE_WIDTH)) / 2, top);
    if (_movesField) _movesField->setPosition(left + (boxW - _movesField->width()) / 2, top + TITLE_HEIGHT);
}

void GameMovesPanelMobile::relocaleView() {
    if (_title) _title->setText(Language::getString(_timed ? "times" : "moves"));
}

void GameMovesPanelMobile::onDispose() {
    _title = nullptr;
    GameMovesPanel::onDispose();
}
