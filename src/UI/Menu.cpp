#include "UI/Menu.h"

#include "Dimansion.h"
#include "UI/LoadingScreen.h"
#include "UI/MainView.h"
#include "UI/elements/BaseButton.h"
#include "UI/loaders/InGameLoaderAnimation.h"
#include "managers/Atlases.h"
#include "managers/Language.h"
#include "net/Connection.h"
#include "platform/display/Image.h"

namespace {
constexpr float EMBLEM_SHARE_OF_SHORT_SIDE = 0.6f;
constexpr float PLAY_FONT_SIZE = 26;
}  // namespace

Menu::Menu() {
    _instance = this;
    if (auto emblem = Atlases::getImageFromTexture(MainView::PRELOADER_EMBLEM)) {
        emblem->setPivot(emblem->texture().width() / 2, emblem->texture().height() / 2);
        emblem->setTouchable(false);
        _emblemImg = addChild(std::move(emblem));
    }
    _btnPlay = addChild(std::make_unique<BaseButton>(Language::getString("play"), [this] { onPlay(); }));
    _btnPlay->setLabelFormat({.fontSize = PLAY_FONT_SIZE});
    updateView();
}

void Menu::onPlay() {
    InGameLoaderAnimation::show([] { Connection::tryAuth(); });
}

void Menu::updateView() {
    const float w = float(Dimansion::width()), h = float(Dimansion::height());
    if (_imgBG) _imgBG->dispose();
    _imgBG = nullptr;
    if (auto bg = LoadingScreen::makeBackground()) _imgBG = addChildAt(std::move(bg), 0);
    float emblemBottom = h * 0.6f;
    if (_emblemImg) {
        _emblemImg->setScale(EMBLEM_SHARE_OF_SHORT_SIDE * float(Dimansion::minSize()) /
                             _emblemImg->texture().height());
        _emblemImg->setPosition(float(int(w) >> 1), float(int(h * 0.42f)));
        emblemBottom = _emblemImg->y() + _emblemImg->height() / 2;
    }
    _btnPlay->setPosition(float(int((w - _btnPlay->width()) / 2)), float(int(emblemBottom + h * 0.05f)));
}

void Menu::relocaleView() {
    _btnPlay->setLabel(Language::getString("play"));
}

void Menu::onDispose() {
    _imgBG = nullptr;
    _emblemImg = nullptr;
    _btnPlay = nullptr;
    if (_instance == this) _instance = nullptr;
    DisplayObjectContainer::onDispose();
}
