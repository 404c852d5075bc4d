/*
 * Builds the title screen and refits it on demand. The constructor creates the children once,
 * while updateView sizes and places them from the current screen size and replaces the background,
 * so it can be called again after a size change. The emblem's geometry sits in placeEmblem, which
 * both updateView and relocaleView use. The member pointers are borrowed: the display list owns
 * the children.
 */
#include "UI/Menu.h"

#include <cmath>

#include "AppLog.h"
#include "Dimansion.h"
#include "UI/LoadingScreen.h"
#include "UI/MainView.h"
#include "UI/elements/BaseButton.h"
#include "UI/elements/PlayNowButton.h"
#include "UI/loaders/InGameLoaderAnimation.h"
#include "UI/panels/SettingsPanel.h"
#include "UI/window/SocialConnectWindow.h"
#include "helpers/WindowHelper.h"
#include "managers/Atlases.h"
#include "net/Connection.h"
#include "platform/core/Error.h"
#include "platform/display/Image.h"
#include "platform/files/Files.h"

Menu::Menu() {
    // Checked before _instance is set, so a failed second construction leaves the first menu
    // registered.
    if (_instance) throw platform::Error(ERROR_SECOND_INSTANCE);
    _instance = this;
    if (auto emblem = Atlases::getImageFromTexture(MainView::PRELOADER_EMBLEM)) {
        emblem->setTouchable(false);
        _emblemImg = addChild(std::move(emblem));
    }
    // Children are added in stacking order: the button shares the screen's middle with the emblem
    // and has to come after it to lie on top.
    _btnPlay = addChild(
        std::make_unique<PlayNowButton>([this] { onPlay(); }, PLAY_SHARE * float(Dimansion::minSize())));
    _settings = addChild(std::make_unique<SettingsPanel>());
    _btnSocial = addChild(std::make_unique<BaseButton>(
        "", [this] { onSocial(); }, Skin{SOCIAL_TEXTURE}));
    _btnSocial->setName("socialButton");
    updateView();
}

void Menu::onPlay() {
    InGameLoaderAnimation::show([] { Connection::tryAuth(); });
}

void Menu::onSocial() {
    WindowHelper::show<SocialConnectWindow>();
}

void Menu::placeEmblem() {
    if (!_emblemImg) return;
    const float th = _emblemImg->texture().height();
    // The pivot is in texture pixels, so the emblem scales around its own middle. With a shorter
    // side of 600 and a texture 400 high the scale is 0.8 * 600 / 400 = 1.2, which shows it 480
    // high. A height of 0 would divide by zero, so the scale is then left alone.
    _emblemImg->setPivot(_emblemImg->texture().width() / 2, th / 2);
    if (th > 0) _emblemImg->setScale(EMBLEM_SHARE * float(Dimansion::minSize()) / th);
    _emblemImg->setPosition(float(Dimansion::width() >> 1), float(Dimansion::height() >> 1));
}

void Menu::updateView() {
    const int w = Dimansion::width(), h = Dimansion::height();
    const float shortSide = float(Dimansion::minSize());
    if (_imgBG) _imgBG->dispose();
    // Cleared at once, because makeBackground may give nothing and the pointer would then still
    // name the disposed picture.
    _imgBG = nullptr;
    if (auto bg = LoadingScreen::makeBackground()) _imgBG = addChildAt(std::move(bg), 0);
    placeEmblem();

    if (const float wanted = PLAY_SHARE * shortSide;
        std::abs(_btnPlay->upTexture().width() * _btnPlay->baseScale() - wanted) > 0.5f) {
        // The pulse runs around the scale of the old width: a new button pulses around the new one.
        const int at = childIndex(_btnPlay);
        _btnPlay->destroyButton();
        _btnPlay = addChildAt(std::make_unique<PlayNowButton>([this] { onPlay(); }, wanted), at);
    }
    _btnPlay->setPosition(float(w >> 1), float(h >> 1));

    const float gear = _settings->gearWidth();
    const float scale = gear > 0 ? SETTINGS_SHARE * shortSide / gear : 1;
    _settings->setScale(scale);
    _settings->setPosition(0, float(h) - _settings->normalHeight() - EDGE_MARGIN);

    _btnSocial->setScale(scale);
    const platform::Texture& social = _btnSocial->upTexture();
    // The texture's size is unscaled, hence the factor: on a screen 1000 wide, a texture of 80 at
    // scale 1.5 goes to x = 1000 - 120 - 2 = 878.
    _btnSocial->setPosition(float(w) - social.width() * scale - EDGE_MARGIN,
                            float(h) - social.height() * scale - EDGE_MARGIN);
}

void Menu::relocaleView() {
    if (!_emblemImg) return;
    const std::string relative = LoadingScreen::emblemFile();
    const auto file = platform::Files::resolveApp(relative);
    // After a loss of the GPU context the picture is read again from the same file.
    platform::Texture texture = file ? platform::Texture::fromFile(file->string()) : platform::Texture();
    // An unresolved or unreadable file keeps the old emblem on screen and in the atlas.
    if (!texture) {
        AppLog::tr("[Menu] relocaleView :: no emblem picture", relative);
        return;
    }
    // Stored under the name the constructor looks up, and before the texture is moved into the
    // image. The new picture may differ in size, so pivot and scale are worked out again
    // afterwards.
    Atlases::addTexture(MainView::PRELOADER_EMBLEM, texture);
    _emblemImg->setTexture(std::move(texture));
    placeEmblem();
}

void Menu::onDispose() {
    _imgBG = nullptr;
    _emblemImg = nullptr;
    _btnPlay = nullptr;
    _settings = nullptr;
    _btnSocial = nullptr;
    if (_instance == this) _instance = nullptr;
    DisplayObjectContainer::onDispose();
}
