/*
 * Asks for confirmation before a running level is abandoned. The content is laid out from the
 * width of the background, so build comes first in init and the base init last. Both buttons end
 * in closing the window, but only the leave button goes on to tell the game that the level is
 * lost.
 */
#include "UI/window/ExitLevelWindow.h"

#include "UI/elements/ProportionTextField.h"
#include "UI/elements/WndSimpleTitle.h"
#include "logicGame/MainGame.h"
#include "logicGame/StaticData.h"
#include "managers/Fonts.h"
#include "managers/Language.h"
#include "platform/display/Image.h"

namespace {
// Below the avatar's lower part, which reaches this far into the body.
constexpr int TITLE_Y = 54, TITLE_HEIGHT = 46, MARGIN = 40;
constexpr int TEXT_Y = 110, TEXT_HEIGHT = 110, TEXT_SIZE = 22;
constexpr int ROW_Y = 248, BUTTON_GAP = 30;
constexpr uint32_t TEXT_COLOR = 0x7A3A08;
}  // namespace

void ExitLevelWindow::init(WindowParams params) {
    build();
    // Without a background image the width falls back to 480, which leaves the title and text 480
    // - 2 * 40 = 400 wide.
    const int bodyWidth = _bgImg ? int(_bgImg->quadWidth()) : 480;
    addAvatar();
    auto title = std::make_unique<WndSimpleTitle>(bodyWidth - 2 * MARGIN, TITLE_HEIGHT,
                                                  Language::getString("do_you_want_to_quit"), TITLE_SIZE);
    title->setName("exit_title");
    _title = addWndChildCenter(std::move(title), TITLE_Y);
    auto text = std::make_unique<ProportionTextField>(bodyWidth - 2 * MARGIN, TEXT_HEIGHT,
                                                      Language::getString("exit_descript_1"),
                                                      Fonts::BOOKMAN_FONT, TEXT_SIZE, TEXT_COLOR, true);
    text->setName("exit_text");
    _text = addWndChildCenter(std::move(text), TEXT_Y);

    auto row = std::make_unique<platform::DisplayObjectContainer>();
    auto leave = std::make_unique<BaseButton>(
        Language::getString("leave"), [this] { onLeave(); }, BaseButton::SKIN_ORANGE);
    leave->setName("exit_leave");
    _leave = row->addChild(std::move(leave));
    auto back = std::make_unique<BaseButton>(Language::getString("back_to_game"), [this] { onClose(); });
    back->setName("exit_back");
    _back = row->addChild(std::move(back));
    // The second button is placed by the first one's real width, which depends on its translated
    // label. The row is centred only once it holds both, so the pair sits in the middle as a
    // whole.
    _back->setX(_leave->width() + BUTTON_GAP);
    addWndChildCenter(std::move(row), ROW_Y);
    BaseWindow::init(std::move(params));
}

void ExitLevelWindow::onLeave() {
    // When claimClose refuses, neither the close nor the loss runs, so one claim leads to one
    // loss.
    if (!claimClose()) return;
    BaseWindow::handleClose();
    // The window starts closing before the game is told, and with no game running there is nothing
    // to lose.
    if (MainGame* game = MainGame::instance()) game->looseGame(StaticData::STATUS_LOOSE_EXIT);
}

void ExitLevelWindow::onDispose() {
    _title = nullptr;
    _text = nullptr;
    _leave = nullptr;
    _back = nullptr;
    AvatarWindow::onDispose();
}
