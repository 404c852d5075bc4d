/*
 * Builds a gear button with a strip of buttons that slides out from behind it. Three nested
 * containers split the work: the body mirrors, the strip turns and clips, and the content slides
 * along x between -openLength() and 0. A tap on the gear starts a slide, and the slide's end
 * settles the state that decides what the next tap does. Each strip button starts closing the
 * strip before it acts.
 */
#include "UI/panels/SettingsPanel.h"

#include <cmath>
#include <numbers>

#include "Dimansion.h"
#include "UI/MainView.h"
#include "UI/elements/BaseButton.h"
#include "UI/window/ExitLevelWindow.h"
#include "UI/window/LanguageChangeWindow.h"
#include "helpers/WindowHelper.h"
#include "logicGame/MainGame.h"
#include "managers/Atlases.h"
#include "managers/Fonts.h"
#include "managers/Language.h"
#include "managers/Sounds.h"
#include "platform/tween/Juggler.h"
#include "platform/ui/ThreeSliceImage.h"

namespace {
constexpr float STRIP_HEIGHT = 52;
// Room past the last button for the strip's rounded end.
constexpr float STRIP_END = 20;
// The clip leaves room for the background stretched across in the lobby's upright layout.
constexpr float CLIP_HEIGHT = 72;
constexpr float LOBBY_PORTRAIT_STRETCH = 1.05f;
constexpr float LANG_FONT_SIZE = 40;
constexpr float LANG_LABEL_MARGIN = 6;
constexpr float QUARTER_TURN = float(std::numbers::pi / 2);
}  // namespace

SettingsPanel::SettingsPanel(bool isGame) {
    // The newest panel becomes the shared instance, and onDispose clears it only if it is still
    // this one.
    _instance = this;
    const MainView* view = MainView::instance();
    // The flag wins over the current screen. With neither a flag nor a matching screen the host
    // stays Menu, which leaves out the exit button.
    if (isGame || (view && view->isScreenGame()))
        _host = Host::Game;
    else if (view && view->isScreenLobby())
        _host = Host::Lobby;

    _body = addChild(std::make_unique<platform::DisplayObjectContainer>());
    _strip = _body->addChild(std::make_unique<platform::DisplayObjectContainer>());
    _content = _strip->addChild(std::make_unique<platform::DisplayObjectContainer>());
    if (const platform::Texture plate = Atlases::getTexture(STRIP_TEXTURE)) {
        // The stretchable middle is what the two caps leave: a plate 100 wide gives 100 - 80 = 20.
        // A plate narrower than its caps gives 0, not a negative width.
        _bg = _content->addChild(std::make_unique<platform::ThreeSliceImage>(
            plate, STRIP_CAPS, std::max(0.f, plate.width() - 2 * STRIP_CAPS)));
        _bg->setSize(STRIP_WIDTH, STRIP_HEIGHT);
        _bg->setTouchable(false);
    }
    _music = addStripButton(
        std::make_unique<BaseButton>(
            "", [this] { onMusic(); }, Sounds::music() ? BaseButton::SKIN_MUSIC : BaseButton::SKIN_MUSIC_NO,
            "", CLICK_SOUND),
        "settingsMusic");
    _sound = addStripButton(
        std::make_unique<BaseButton>(
            "", [this] { onSound(); }, Sounds::sound() ? BaseButton::SKIN_SOUND : BaseButton::SKIN_SOUND_NO,
            "", CLICK_SOUND),
        "settingsSound");
    _lang = addStripButton(std::make_unique<BaseButton>(
                               " ", [this] { onLang(); }, Skin{LANG_TEXTURE}, "", CLICK_SOUND),
                           "settingsLang");
    const float langW = _lang->upTexture().width(), langH = _lang->upTexture().height();
    _lang->setLabelFormat({.x = LANG_LABEL_MARGIN,
                           .y = LANG_LABEL_MARGIN,
                           .width = std::max(1.f, langW - 2 * LANG_LABEL_MARGIN),
                           .height = std::max(1.f, langH - 2 * LANG_LABEL_MARGIN),
                           .fontSize = LANG_FONT_SIZE,
                           .font = std::string(Fonts::BOOKMAN_FONT),
                           .vAlign = platform::VAlign::Center});
    // Has to be decided before the geometry below, because openLength() counts the buttons added
    // so far.
    if (_host != Host::Menu)
        _exit = addStripButton(std::make_unique<BaseButton>(
                                   "", [this] { onExit(); }, BaseButton::SKIN_EXIT, "", CLICK_SOUND),
                               "settingsExit");

    // Added to the body after the strip, so the gear is drawn over the strip's start.
    _gear = _body->addChild(std::make_unique<BaseButton>(
        "", [this] { onGear(); }, BaseButton::SKIN_SETTINGS, "", CLICK_SOUND));
    _gear->setName("settingsGear");
    const float half = gearWidth() / 2;
    // The strip's origin is the middle of the gear, so the clip's left edge lies hidden beneath it
    // and the content seems to come out from behind.
    _strip->setPosition(half, _gear->upTexture().height() / 2);
    _strip->setClipRect(platform::Rect{0, -CLIP_HEIGHT / 2, openLength(), CLIP_HEIGHT});
    // Lines the plate's right end up with the end of the opening. With an open length of 348 the
    // 480 wide plate starts at -132, and the clip cuts off that excess.
    if (_bg) _bg->setPosition(openLength() - STRIP_WIDTH, -STRIP_HEIGHT / 2);
    // Moves the content left by the full length of the clip, so that the strip starts closed.
    _content->setX(-openLength());

    relocaleView();
    updateView();
    // The panel starts as after a hide: the strip is behind the gear, and the gear waits for the slide.
    hide();
}

// Places buttons from left to right in the order of the calls. With a gear 80 wide and buttons 60
// wide, the first centre is at 40 + 12 + 30 = 82 and the second at 154. The step uses the button's
// own width, so the spacing is even only while the buttons are equally wide.
BaseButton* SettingsPanel::addStripButton(std::unique_ptr<BaseButton> button, const char* name) {
    button->setName(name);
    const float w = button->upTexture().width(), h = button->upTexture().height();
    // Centred on their middles, so that turning or mirroring one back keeps it in its place.
    button->setPivot(w / 2, h / 2);
    const float half = gearWidth() / 2;
    button->setPosition(half + BUTTON_GAP + w / 2 + float(_buttons) * (w + BUTTON_GAP), 0);
    ++_buttons;
    return _content->addChild(std::move(button));
}

// The strip's buttons are placed before the gear exists, so until then the width comes from the
// gear's texture in the atlas.
float SettingsPanel::gearWidth() const {
    return _gear ? _gear->upTexture().width() : Atlases::getTexture(BaseButton::SKIN_SETTINGS.normal).width();
}

float SettingsPanel::normalHeight() const {
    return _gear ? _gear->upTexture().height() * scaleY() : 0;
}

// Takes the music button's width for every button. With a gear 80 wide and four buttons 60 wide
// this is 40 + 4 * 72 + 20 = 348, which is 20 past the last button's right edge at 328.
float SettingsPanel::openLength() const {
    const float w = _music ? _music->upTexture().width() : 0;
    return gearWidth() / 2 + float(_buttons) * (w + BUTTON_GAP) + STRIP_END;
}

// Sets absolute values from the current orientation, so it can be called again after every change
// of it.
void SettingsPanel::updateView() {
    const bool portrait = !Dimansion::isLandscape();
    const bool mirrored = _host == Host::Game && portrait;
    const bool turned = _host == Host::Lobby && portrait;
    _body->setScaleX(mirrored ? -1 : 1);
    // Mirroring about x = 0 throws the gear to the left of the origin; moving the body by the
    // gear's width brings it back to its place, with the strip now opening the other way.
    _body->setX(mirrored ? gearWidth() : 0);
    _strip->setRotation(turned ? -QUARTER_TURN : 0);
    for (BaseButton* b : {_music, _sound, _lang, _exit}) {
        if (!b) continue;
        // The exit keeps the mirror: its arrow points the way the strip opened.
        b->setScaleX(mirrored && b != _exit ? -1 : 1);
        // Cancels the strip's quarter turn, so that the icons stay upright.
        b->setRotation(turned ? QUARTER_TURN : 0);
    }
    if (_bg) {
        const float stretch = turned ? LOBBY_PORTRAIT_STRETCH : 1;
        _bg->setScaleY(stretch);
        // Keeps the stretched plate centred on the strip's axis: 52 * 1.05 = 54.6 high, so it
        // starts at -27.3.
        _bg->setY(-STRIP_HEIGHT * stretch / 2);
    }
}

void SettingsPanel::relocaleView() {
    _lang->setLabel(Language::isInternationale() ? LABEL_EN : LABEL_RU);
}

// Taps during a slide do nothing, as neither sliding state matches.
void SettingsPanel::onGear() {
    if (_state == StripState::Hidden)
        show();
    else if (_state == StripState::Shown)
        hide();
}

void SettingsPanel::show() {
    // Raises the panel above its siblings, so that the open strip is not drawn beneath them.
    if (platform::DisplayObjectContainer* host = parent()) host->setChildIndex(this, host->numChildren() - 1);
    _strip->setVisible(true);
    slide(true);
}

void SettingsPanel::hide() {
    slide(false);
}

// Drops a running slide first, so at most one tween moves the content. A strip button can
// therefore close a strip that is still opening.
void SettingsPanel::slide(bool opening) {
    stopSlide();
    _state = opening ? StripState::SlidingIn : StripState::SlidingOut;
    platform::Juggler* clock = platform::Juggler::global();
    const float to = opening ? 0 : -openLength();
    // Runs when the slide ends. The strip is made invisible only here, so it can be seen
    // throughout the closing slide.
    auto done = [this, opening] {
        _tween.reset();
        _state = opening ? StripState::Shown : StripState::Hidden;
        if (!opening) _strip->setVisible(false);
    };
    // Without a juggler nothing would advance a tween, so the content jumps to its end and the
    // state settles at once.
    if (!clock) {
        _content->setX(to);
        return done();
    }
    _tween = clock->tween(_content, SLIDE_SECONDS, platform::Transitions::easeOut);
    _tween->animate(platform::Tween::Property::X, to);
    _tween->onComplete = done;
}

void SettingsPanel::stopSlide() {
    if (!_tween) return;
    if (platform::Juggler* clock = platform::Juggler::global()) clock->remove(_tween.get());
    _tween.reset();
}

void SettingsPanel::onMusic() {
    hide();
    Sounds::setMusic(!Sounds::music());
    // Reads the setting back after the switch, so the icon shows what Sounds now holds.
    _music->changeSkin(Sounds::music() ? BaseButton::SKIN_MUSIC : BaseButton::SKIN_MUSIC_NO);
}

void SettingsPanel::onSound() {
    hide();
    Sounds::setSound(!Sounds::sound());
    _sound->changeSkin(Sounds::sound() ? BaseButton::SKIN_SOUND : BaseButton::SKIN_SOUND_NO);
}

void SettingsPanel::onLang() {
    hide();
    WindowHelper::show<LanguageChangeWindow>();
}

void SettingsPanel::onExit() {
    hide();
    MainView* view = MainView::instance();
    // The screen is checked again at the tap, so a panel built for another host still asks before
    // leaving a level.
    if (_host == Host::Game || (view && view->isScreenGame())) {
        WindowParams params;
        if (MainGame* level = MainGame::instance()) params.set("levelData", level->levelData());
        WindowHelper::show<ExitLevelWindow>(std::move(params));
    } else if (view && view->isScreenLobby()) {
        // Disposes this panel with the lobby: nothing of it may be touched after.
        view->switchScreen(MainView::SCREEN_MENU);
    }
}

void SettingsPanel::onDispose() {
    // Has to come first: the tween moves the content and its callback uses this panel.
    stopSlide();
    _gear = _music = _sound = _lang = _exit = nullptr;
    _body = _strip = _content = nullptr;
    _bg = nullptr;
    if (_instance == this) _instance = nullptr;
    DisplayObjectContainer::onDispose();
}
