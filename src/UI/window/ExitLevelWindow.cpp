#include "UI/window/ExitLevelWindow.h"

#include "logicGame/MainGame.h"
#include "managers/Language.h"

namespace {
constexpr int ROW_Y = 150;
constexpr int BUTTON_GAP = 40;
}  // namespace

void ExitLevelWindow::createContent() {
    auto row = std::make_unique<platform::DisplayObjectContainer>();
    _leave = row->addChild(std::make_unique<BaseButton>(Language::getString("leave"), [this] { onLeave(); }));
    _back = row->addChild(
        std::make_unique<BaseButton>(Language::getString("back_to_game"), [this] { onClose(); }));
    _back->setX(_leave->width() + BUTTON_GAP);
    addWndChildCenter(std::move(row), ROW_Y);
}

void ExitLevelWindow::onLeave() {
    if (!claimClose()) return;
    BaseWindow::handleClose();
    if (MainGame* game = MainGame::instance()) game->looseGame(MainGame::STATUS_LOOSE_EXIT);
}
