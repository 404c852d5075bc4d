/*
 * Stacks the three buttons by their measured heights in a column and publishes the panel as the
 * shared instance. The toggle is a child of the panel, not of the column, so hiding the column
 * leaves it on screen.
 */
#include "UI/panels/AdminPanel.h"

#include "AppLog.h"
#include "Dimansion.h"
#include "UI/elements/AdminButton.h"
#include "logicGame/MainGame.h"
#include "logicGame/StaticData.h"
#include "platform/display/Quad.h"

AdminPanel::AdminPanel() {
    _buttons = addChild(std::make_unique<platform::DisplayObjectContainer>());
    _buttons->addChild(
        std::make_unique<platform::Quad>(float(COLUMN_WIDTH), float(COLUMN_HEIGHT), COLUMN_COLOR));
    // Added after the column, so it draws over the column's upper end.
    _btnShow = addChild(std::make_unique<AdminButton>(
        "Admin", [this] { onShowHide(); }, TOGGLE_COLOR));

    _btnWin = _buttons->addChild(std::make_unique<AdminButton>("Win", [] {
        if (MainGame* game = MainGame::instance()) game->winGame();
    }));
    _btnWin->setY(_btnShow->height() + 10);
    _btnLoose = _buttons->addChild(std::make_unique<AdminButton>("Loos", [] {
        if (MainGame* game = MainGame::instance()) game->looseGame(StaticData::STATUS_LOOSE_EXIT);
    }));
    _btnLoose->setY(_btnWin->y() + _btnWin->height() + 5);
    _btnLog = _buttons->addChild(std::make_unique<AdminButton>("Log", [] { AppLog::save(); }));
    _btnLog->setY(_btnLoose->y() + _btnLoose->height() + 5);

    _instance = this;
    onShowHide();
    updateView();
}

void AdminPanel::updateView() {
    // Puts the toggle flush right: a screen 800 wide and a toggle 70 wide give x = 730.
    setX(float(Dimansion::width()) - _btnShow->width());
}

void AdminPanel::onShowHide() {
    _buttons->setVisible(!_buttons->visible());
}
