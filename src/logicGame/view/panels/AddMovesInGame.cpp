/*
 * Draws, places and sells the in-level offer, which the static functions reach through the shared
 * _shown pointer. show() picks the product from the running level, attaches the offer to that
 * level and then places it, since placement measures against the parent. updateView() and
 * relocaleView() repeat the placement or the texts on the live offer and do nothing when there is
 * none. A press on the button goes to onBuy(), whose reply adds the quantity to the level and
 * hides the offer.
 */
#include "logicGame/view/panels/AddMovesInGame.h"

#include <numbers>

#include "AppLog.h"
#include "Dimansion.h"
#include "UI/elements/BaseButton.h"
#include "UI/elements/ProportionTextField.h"
#include "logicGame/MainGame.h"
#include "logicGame/view/panels/GameMovesPanel.h"
#include "managers/Atlases.h"
#include "managers/Fonts.h"
#include "managers/Language.h"
#include "managers/Sounds.h"
#include "net/Connection.h"
#include "platform/display/Image.h"
#include "platform/draw/Canvas.h"
#include "utils/StringHelper.h"

namespace {
constexpr float HALF_PI = std::numbers::pi_v<float> / 2;
// Room around the bubble for its shadow.
constexpr int SHADOW_MARGIN = 8;
// These sizes are in the bubble's own units, where the square is 100 wide; place() scales the
// whole offer afterwards.
constexpr float BUTTON_WIDTH = 92;
constexpr int PRICE_WIDTH = 60;
constexpr int PRICE_HEIGHT = 26;
constexpr int PRICE_SIZE = 18;
constexpr uint32_t PRICE_COLOR = 0x7A4A12;
constexpr float COIN_SIZE = 24;

// The bubble: a rounded square with its pointer on the left, cream, over a soft shadow.
platform::Bitmap drawBubble() {
    const int size = AddMovesInGame::BUBBLE_SIZE, pointer = AddMovesInGame::POINTER;
    // With a size of 100, a pointer of 14 and a margin of 8 the canvas is 130 by 116, and the
    // square starts at x 22, y 8.
    platform::Canvas canvas(size + pointer + 2 * SHADOW_MARGIN, size + 2 * SHADOW_MARGIN);
    const float left = float(SHADOW_MARGIN + pointer), top = float(SHADOW_MARGIN), mid = top + size / 2.f;
    canvas.fillRoundedRect({left, top, float(size), float(size)}, AddMovesInGame::BUBBLE_RADIUS,
                           AddMovesInGame::BUBBLE_COLOR);
    // The triangle's base reaches one pixel into the square so that no seam shows between them;
    // its tip is at x 8, y 58.
    canvas.fillTriangle({float(SHADOW_MARGIN), mid}, {left + 1, mid - pointer}, {left + 1, mid + pointer},
                        AddMovesInGame::BUBBLE_COLOR);
    // The shadow comes last so that it follows the joined outline of square and pointer.
    canvas.applyDropShadow({.distance = 4, .angle = 45, .color = 0x000000, .alpha = 0.5f});
    return canvas.toBitmap();
}
}  // namespace

void AddMovesInGame::show() {
    if (_shown) return;
    MainGame* level = MainGame::instance();
    if (!level || level->disposed() || level->isResultDecided()) return;
    auto product = StoreBuys::getProductByID(level->getWarningID());
    if (!product) {
        AppLog::tr("[AddMovesInGame] show :: no store product", level->getWarningID());
        return;
    }
    // The constructor is private, so make_unique cannot reach it. The level owns the offer, and
    // _shown only observes it.
    _shown = level->addChild(std::unique_ptr<AddMovesInGame>(new AddMovesInGame(*level, *product)));
    _shown->place();
}

void AddMovesInGame::hide() {
    if (!_shown) return;
    // The pointer is cleared before disposal, so code that runs during dispose() already finds no
    // offer shown.
    AddMovesInGame* offer = std::exchange(_shown, nullptr);
    offer->dispose();
}

void AddMovesInGame::updateView() {
    if (_shown) _shown->place();
}

void AddMovesInGame::relocaleView() {
    if (_shown) _shown->relocale();
}

AddMovesInGame::AddMovesInGame(MainGame& level, StoreBuys::Product product)
    : _level(&level), _product(std::move(product)), _timed(level.isTimed()) {
    setName("add_moves_offer");
    _sound = _timed ? TIME_SOUND : MOVES_SOUND;
    _body = addChild(std::make_unique<platform::DisplayObjectContainer>());
    // Drawn once per offer; after a loss of the GPU context it draws itself again.
    auto bubble = std::make_unique<platform::Image>(platform::textureOf(drawBubble(), drawBubble));
    bubble->setTouchable(false);
    // The bubble sits in _body, added first, so the button, price and coin draw over it and stay
    // upright when it turns.
    _bubble = _body->addChild(std::move(bubble));
    auto button = std::make_unique<BaseButton>(
        "x", [this] { onBuy(); }, BaseButton::SKIN_GREEN_SMALL, "", CLICK_SOUND);
    button->setName("add_moves_buy");
    // One line across the whole button, shrunk to fit rather than wrapped.
    button->setLabelFormat({.x = 6.f,
                            .width = button->upTexture().width() - 12.f,
                            .fontSize = 20.f,
                            .autoScale = true,
                            .wordWrap = false});
    // The width is measured at scale 1, so this brings the button to 92 units; the floor of 1
    // avoids dividing by zero.
    button->setScale(BUTTON_WIDTH / std::max(1.f, button->width()));
    _button = addChild(std::move(button));
    auto price = std::make_unique<ProportionTextField>(PRICE_WIDTH, PRICE_HEIGHT, "", Fonts::CENTURY_BOLD,
                                                       PRICE_SIZE, PRICE_COLOR, true);
    price->setAutoScale(true);
    price->setHAlign(platform::HAlign::Right);
    price->setName("add_moves_price");
    _price = addChild(std::move(price));
    if (auto coin = Atlases::getImageFromTexture(COIN_TEXTURE)) {
        coin->setTouchable(false);
        coin->setScale(COIN_SIZE / std::max(1.f, coin->width()));
        _coin = addChild(std::move(coin));
    }
    // Replaces the placeholder label and the empty price, so it has to follow the creation of both
    // fields.
    relocale();
    Sounds::playEffect(_sound, true, _timed);
}

void AddMovesInGame::relocale() {
    if (_button)
        _button->setLabel(StringHelper::substitute(Language::getString(_timed ? "add_X_sec" : "add_X_moves"),
                                                   _product.quantity));
    if (_price) _price->setText(StringHelper::substitute(Language::getString("for_X_coins"), _product.coins));
}

void AddMovesInGame::place() {
    const bool landscape = Dimansion::isLandscape();
    const float inset = float(SHADOW_MARGIN + POINTER);
    // The square's own box, whichever way the bubble is turned.
    if (_bubble) {
        // The pivot is the middle of the square's left edge, where the pointer begins, so the
        // offer's origin stays there when the bubble turns.
        _bubble->setPivot(inset, float(SHADOW_MARGIN) + BUBBLE_SIZE / 2.f);
        // A quarter turn clockwise swings the pointer from left to up.
        _bubble->setRotation(landscape ? HALF_PI : 0);
    }
    // Content in the square, relative to the pointer's base: flat, the square lies to the right;
    // turned, below.
    const float sqLeft = landscape ? -BUBBLE_SIZE / 2.f : 0, sqTop = landscape ? 0 : -BUBBLE_SIZE / 2.f;
    if (_button) _button->setPosition(sqLeft + (BUBBLE_SIZE - _button->width()) / 2, sqTop + 10);
    const float lineY = sqTop + 10 + (_button ? _button->height() : 0) + 8;
    const float lineW = float(PRICE_WIDTH) + 4 + COIN_SIZE;
    // Price, gap and coin take 60 + 4 + 24 = 88 units, which leaves 6 on each side of the square.
    const float lineX = sqLeft + (BUBBLE_SIZE - lineW) / 2;
    if (_price) _price->setPosition(lineX, lineY);
    if (_coin) _coin->setPosition(lineX + PRICE_WIDTH + 4, lineY + (PRICE_HEIGHT - COIN_SIZE) / 2);

    // The scale is set before the tip is computed below, which reads scaleX().
    setScale(float(Dimansion::scaleGui()));
    GameMovesPanel* moves = GameMovesPanel::instance();
    platform::DisplayObject* count = moves ? moves->getMovesDO() : nullptr;
    if (!count || !parent()) return;
    // Measured in the parent's space because setPosition() works in that space.
    const platform::Rect at = count->bounds(parent());
    // The pointer's tip touches the count: beside it in portrait, under it in landscape.
    const float tip = POINTER * scaleX();
    // The origin is the pointer's base, so it stands one scaled pointer length from the count: 21
    // at a scale of 1.5.
    if (landscape)
        setPosition(at.x + at.width / 2, at.bottom() + tip);
    else
        setPosition(at.right() + tip, at.y + at.height / 2);
}

void AddMovesInGame::onBuy() {
    MainGame* level = _level;
    const int quantity = _product.quantity;
    // The game server answers later: by then the offer may be gone and the level over or left.
    Connection::buyForCoins(_product, level->guard([level, quantity](const nlohmann::json&) {
        if (!level->isResultDecided()) level->addMoves(quantity);
        hide();
    }),
                            {});
}

void AddMovesInGame::onDispose() {
    // Covers disposal that did not come through hide(), such as by the owner; otherwise _shown
    // would dangle.
    if (_shown == this) _shown = nullptr;
    Sounds::stopSound(_sound);
    // These pointers do not own the children, so they are dropped before the base class disposes
    // of the container.
    _body = nullptr;
    _bubble = nullptr;
    _button = nullptr;
    _price = nullptr;
    _coin = nullptr;
    DisplayObjectContainer::onDispose();
}
