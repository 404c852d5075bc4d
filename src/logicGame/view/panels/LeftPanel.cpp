/*
 * Creates the parts of the level screen's side panel, arranges them in the band next to the board
 * and passes target counts on to the task panels. init() fills the panel through factory methods;
 * until it has run, updateView() returns without placing anything. A layout pass scales and places
 * the moves and score panels first, then gives the task panels the space left around them. The
 * task panels are held in statics, so counts can be sent without a panel at hand, and teardown
 * clears those pointers.
 */
#include "logicGame/view/panels/LeftPanel.h"

#include <algorithm>

#include "Dimansion.h"
#include "UI/elements/ProportionTextField.h"
#include "logicGame/view/FieldPanelMobile.h"
#include "logicGame/view/panels/AddMovesInGame.h"
#include "logicGame/view/panels/GameMovesPanel.h"
#include "logicGame/view/panels/GameScorePanel.h"
#include "logicGame/view/panels/NencyTasksPanelMobile.h"
#include "logicGame/view/panels/RichieTasksPanelMobile.h"

namespace {
// Not multiplied by the GUI scale. Portrait uses half of it at the screen's edges and on each side
// of the middle.
constexpr float GAP = 20;
}

LeftPanel::LeftPanel() {
    _instance = this;
}

LeftPanel::~LeftPanel() {
    // A newer panel may have registered itself since, and its statics must survive the end of this
    // one.
    if (_instance == this) clearStatics();
}

void LeftPanel::init(const LevelInfoData& level) {
    if (auto coins = makeCoinsPanel()) _coinsPanel = addChild(std::move(coins));
    if (auto settings = makeSettingsPanel(level)) _settingsPanel = addChild(std::move(settings));
    if (auto main = makeNencyPanel(level)) _nency = addChild(std::move(main));
    if (auto secondary = makeRichiePanel(level)) _richie = addChild(std::move(secondary));
    // Added before the score and moves panels so that they are drawn over it. A hook up to this
    // point may return null, which leaves its member null; the two below are added without that
    // test.
    if (auto plate = makePlate()) _plate = addChild(std::move(plate));
    _scorePanel = addChild(makeScorePanel(level));
    _movesPanel = addChild(makeMovesPanel(level));
}

std::unique_ptr<NencyTasksPanel> LeftPanel::makeNencyPanel(const LevelInfoData& level) {
    auto panel = std::make_unique<NencyTasksPanelMobile>(level);
    // init() only adds what the hook returns, so the panel has to be built here.
    panel->build();
    return panel;
}

// Always made, empty on a level without a secondary task.
std::unique_ptr<RichieTasksPanel> LeftPanel::makeRichiePanel(const LevelInfoData& level) {
    auto panel = std::make_unique<RichieTasksPanelMobile>(level);
    panel->build();
    return panel;
}

std::unique_ptr<GameScorePanel> LeftPanel::makeScorePanel(const LevelInfoData& level) {
    return std::make_unique<GameScorePanel>(level);
}

std::unique_ptr<GameMovesPanel> LeftPanel::makeMovesPanel(const LevelInfoData& level) {
    return std::make_unique<GameMovesPanel>(level);
}

void LeftPanel::updateCounter(int targetId, int n) {
    if (_nency) _nency->updateCounter(targetId, n);
    if (_richie) _richie->updateCounter(targetId, n);
}

// Replaces the count, where updateCounter() adds to it, and leaves the secondary panel alone.
void LeftPanel::setNencyCounter(int targetId, int value) {
    if (_nency) _nency->setCounter(targetId, value);
}

void LeftPanel::setRichieCounter(int targetId, int value) {
    if (_richie) _richie->setCounter(targetId, value);
}

void LeftPanel::updateView() {
    // The band beside the board: the column left of it in landscape, the strip above it in portrait.
    const float band = float(FieldPanelMobile::fieldTop());
    const bool landscape = Dimansion::isLandscape();
    const float across = landscape ? band : float(Dimansion::width());
    const float scale = float(Dimansion::scaleGui());
    // layoutTaskPanels() reads both panels without a check of its own, so this return guards it
    // too.
    if (!_scorePanel || !_movesPanel) return;
    // Scales are set before the widths are read, because the centring below needs the scaled
    // sizes.
    _scorePanel->setScale(scale);
    _movesPanel->setScale(scale);
    const float scoreW = _scorePanel->width(), movesW = _movesPanel->width();
    if (landscape) {
        _movesPanel->setPosition(float(int((across - movesW) / 2)), float(int(Dimansion::height() * 0.4f)));
        _scorePanel->setPosition(float(int((across - scoreW) / 2)),
                                 _movesPanel->y() + _movesPanel->height() + GAP);
    } else {
        const float y = float(int((band - _movesPanel->height()) / 2));
        // Centres the pair as one block: on a width of 800, with moves 100 and score 280 wide,
        // moves start at 200 and score at 320, ending at 600.
        _movesPanel->setPosition(float(int((across - movesW - scoreW - GAP) / 2)), y);
        _scorePanel->setPosition(_movesPanel->x() + movesW + GAP,
                                 y + float(int((_movesPanel->height() - _scorePanel->height()) / 2)));
    }
    layoutTaskPanels();
}

// Needs the moves and score panels already placed, since the free space is measured from their
// edges.
void LeftPanel::layoutTaskPanels() {
    const float W = float(Dimansion::width()), H = float(Dimansion::height());
    const float band = float(FieldPanelMobile::fieldTop());
    platform::Rect main, secondary;
    if (Dimansion::isLandscape()) {
        // Above the moves and below the score, across the column.
        const float top = _movesPanel->y() - GAP, below = _scorePanel->y() + _scorePanel->height() + GAP;
        // With the moves at y 400, top is 380 and the area runs from 20 to 380. Where there is no
        // room the height stops at zero instead of going negative.
        main = {0, GAP, band, std::max(0.f, top - GAP)};
        secondary = {0, below, band, std::max(0.f, H - below - GAP)};
    } else {
        // The upper part of the band above the board, one half each.
        const float h = std::max(0.f, std::min(_movesPanel->y(), _scorePanel->y()) - GAP / 2);
        // On a width of 800 the halves span 10 to 390 and 410 to 790, a full gap apart.
        main = {GAP / 2, GAP / 2, W / 2 - GAP, h};
        secondary = {W / 2 + GAP / 2, GAP / 2, W / 2 - GAP, h};
    }
    if (_nency) _nency->updateView(main);
    if (_richie) _richie->updateView(secondary);
}

void LeftPanel::relocaleView() {
    if (_movesPanel) _movesPanel->relocaleView();
    if (_scorePanel) _scorePanel->relocaleView();
    if (_nency) _nency->relocaleView();
    if (_richie) _richie->relocaleView();
}

void LeftPanel::destroyPanel() {
    if (_coinsPanel) {
        // The hook runs while the panel is still whole; disposal and the null follow.
        destroyCoinsPanel();
        _coinsPanel->dispose();
        _coinsPanel = nullptr;
    }
    if (_settingsPanel) {
        destroySettingsPanel();
        _settingsPanel->dispose();
        _settingsPanel = nullptr;
    }
    if (_scorePanel) _scorePanel->destroyPanel();
    _scorePanel = nullptr;
    if (_movesPanel) _movesPanel->destroyPanel();
    _movesPanel = nullptr;
    if (_richie) _richie->destroyPanel();
    if (_nency) _nency->destroyPanel();
    // Comes after the task panels are destroyed, because they are reached through these statics.
    clearStatics();
    dispose();
}

void LeftPanel::clearStatics() {
    _nency = nullptr;
    _richie = nullptr;
    _instance = nullptr;
}

void LeftPanel::onDispose() {
    // After destroyPanel() the instance is already null and this does nothing; it serves a panel
    // disposed directly.
    if (_instance == this) clearStatics();
    _coinsPanel = nullptr;
    _settingsPanel = nullptr;
    _plate = nullptr;
    _scorePanel = nullptr;
    _movesPanel = nullptr;
    DisplayObjectContainer::onDispose();
}

// Forgets the statics without disposing the panels behind them, then resets the related classes'
// own state.
void LeftPanel::reset() {
    _instance = nullptr;
    _nency = nullptr;
    _richie = nullptr;
    GameScorePanel::reset();
    GameMovesPanel::reset();
    AddMovesInGame::reset();
}
