/*
 * Builds the level screen from the board and two panels, keeps plain pointers to children that the
 * container owns, and passes layout, relocalisation and teardown on to them, skipping a view whose
 * pointer has been cleared.
 */
#include "logicGame/view/GameStage.h"

#include "logicGame/view/FieldPanelMobile.h"
#include "logicGame/view/panels/BoostersPanelMobile.h"
#include "logicGame/view/panels/LeftPanelMobile.h"

GameStage::GameStage(GameData& model) {
    _fieldPanel = addChild(std::make_unique<FieldPanelMobile>(model));
    _fieldPanel->init();
    auto left = std::make_unique<LeftPanelMobile>();
    left->init(model.levelInfo());
    _leftPanel = addChild(std::move(left));
    _boostersPanel = addChild(std::make_unique<BoostersPanelMobile>());
    updateView();
}

void GameStage::updateView() {
    // The board first: its edges are the bands the panels fill.
    if (_fieldPanel) _fieldPanel->updateView();
    if (_leftPanel) _leftPanel->updateView();
    if (_boostersPanel) _boostersPanel->updateView();
}

void GameStage::relocaleView() {
    if (_leftPanel) _leftPanel->relocaleView();
}

// Nulling the pointers lets a later updateView skip the destroyed panels and makes a second call
// do nothing.
void GameStage::clearView() {
    if (_leftPanel) _leftPanel->destroyPanel();
    _leftPanel = nullptr;
    if (_boostersPanel) _boostersPanel->destroyPanel();
    _boostersPanel = nullptr;
}

void GameStage::destroyGame() {
    clearView();
    if (_fieldPanel) _fieldPanel->destroy();
    _fieldPanel = nullptr;
    dispose();
}

// Disposal may arrive without destroyGame, so the pointers are dropped here too.
void GameStage::onDispose() {
    _fieldPanel = nullptr;
    _leftPanel = nullptr;
    _boostersPanel = nullptr;
    DisplayObjectContainer::onDispose();
}
