#include "logicGame/view/panels/BoosterAcceptPanel.h"

#include <algorithm>
#include <numbers>

#include "AppLog.h"
#include "Dimansion.h"
#include "Match3.h"
#include "UI/elements/CheckButton.h"
#include "logicGame/MainGame.h"
#include "logicGame/StaticData.h"
#include "logicGame/manager/GameControllerMath3.h"
#include "logicGame/tutorial/Tutorial.h"
#include "logicGame/view/FieldPanelMobile.h"
#include "logicGame/view/elements/BoosterCursor.h"
#include "managers/Atlases.h"
#include "managers/Sounds.h"
#include "net/Connection.h"
#include "net/ServerCommands.h"
#include "netuser/User.h"
#include "platform/display/Image.h"

namespace {

constexpr const char* BG_END = "game_panel_main_bg";
constexpr const char* BG_CENTRE = "game_panel_main_bg_center";
// Shares of the band's short side.
constexpr float BAR_SHARE = 0.96f;
constexpr float PICTURE_SHARE = 0.8f;
constexpr float BUTTON_SHARE = 0.5f;
// The buttons' distance from the middle, as a share of the bar's length.
constexpr float BUTTON_OFFSET = 0.3f;

const char* activationSound(int boosterId) {
    switch (boosterId) {
        case StaticData::BOOSTER_ID_HAMSTER:
            return "HamsterActivate1";
        case StaticData::BOOSTER_ID_OLDMAN:
            return "OldRichieActivate1";
        default:
            return "CatActivate1";
    }
}

std::unique_ptr<platform::Image> image(const char* name) {
    auto img = Atlases::getImageFromTexture(name);
    if (img) img->setTouchable(false);
    return img;
}

}  // namespace

BoosterAcceptPanel* BoosterAcceptPanel::show(int boosterId) {
    if (_instance) return nullptr;
    MainGame* level = MainGame::instance();
    FieldPanel* board = FieldPanel::instance();
    if (!level || !board) {
        AppLog::tr("[BoosterAcceptPanel] show :: no level is played; booster", boosterId);
        return nullptr;
    }
    BoosterAcceptPanel* bar = level->addChild(std::make_unique<BoosterAcceptPanel>(boosterId));
    _instance = bar;
    if (const Tutorial* t = Tutorial::instance()) bar->_tutorialStep = t->stepIndex();
    board->setCurrentBooster(boosterId);
    bar->_selectCell = board->usersEvents().add(
        UsersEvent::SELECT_CELL, bar->guard([bar](const UsersEvent&) { bar->onSelectCell(); }));
    bar->layout();
    return bar;
}

void BoosterAcceptPanel::hide() {
    if (BoosterAcceptPanel* bar = _instance.get()) bar->close();
}

void BoosterAcceptPanel::updateView() {
    if (BoosterAcceptPanel* bar = _instance.get()) bar->layout();
}

bool BoosterAcceptPanel::levelAcceptsBooster() {
    const MainGame* level = MainGame::instance();
    const FieldPanel* board = FieldPanel::instance();
    return level && board && level->controller() && level->controller()->gameIsWait() && level->touchable() &&
           board->active() && !level->isEnding();
}

BoosterAcceptPanel::BoosterAcceptPanel(int boosterId) : _boosterId(boosterId) {
    setName("booster_accept_panel");
    build();
}

void BoosterAcceptPanel::build() {
    // Two mirrored halves of the plate run from the middle outward, and the middle piece, under the
    // booster's picture, joins them.
    auto bg = std::make_unique<platform::DisplayObjectContainer>();
    auto middle = Atlases::getImageFromTexture(BG_END);
    const float height = middle ? middle->height() : 0;
    for (const float side : {-1.f, 1.f}) {
        auto half = Atlases::getImageFromTexture(BG_CENTRE);
        if (!half) continue;
        half->setScaleX(side);
        half->setPosition(0, (height - half->height()) / 2);
        bg->addChild(std::move(half));
    }
    if (middle) {
        middle->setPosition(-middle->width() / 2, 0);
        bg->addChild(std::move(middle));
    }
    // The bar takes the touches that fall on it, so that none reaches the buttons under it.
    _bg = addChild(std::move(bg));
    if (auto picture = image(("booster_" + std::to_string(_boosterId)).c_str()))
        _picture = addChild(std::move(picture));
    auto ok = std::make_unique<CheckButton>([this] { onOk(); }, CheckButton::TYPE_GREY);
    ok->tutorKeys = {"31_1"};
    ok->setName(OK_NAME);
    _ok = addChild(std::move(ok));
    auto no = std::make_unique<CheckButton>([this] { onNo(); }, CheckButton::TYPE_RED);
    no->setName(NO_NAME);
    _no = addChild(std::move(no));
    // The old man needs no cell: he can go at once.
    setOkEnabled(_boosterId == StaticData::BOOSTER_ID_OLDMAN);
}

void BoosterAcceptPanel::layout() {
    const bool landscape = Dimansion::isLandscape();
    const float band = float(std::max(
        1, (landscape ? Dimansion::width() : Dimansion::height()) - FieldPanelMobile::fieldBottom()));
    const float along = float(landscape ? Dimansion::height() : Dimansion::width());
    // The band's middle; the bar's parts stand around it.
    if (landscape)
        setPosition(float(FieldPanelMobile::fieldBottom()) + band / 2, along / 2);
    else
        setPosition(along / 2, float(FieldPanelMobile::fieldBottom()) + band / 2);

    float length = along;
    if (_bg) {
        _bg->setRotation(0);
        _bg->setScale(1);
        const platform::Rect b = _bg->bounds(_bg);
        const float s =
            std::min(band * BAR_SHARE / std::max(1.f, b.height), along * BAR_SHARE / std::max(1.f, b.width));
        _bg->setPivot(b.x + b.width / 2, b.y + b.height / 2);
        _bg->setScale(s);
        _bg->setPosition(0, 0);
        if (landscape) _bg->setRotation(std::numbers::pi_v<float> / 2);
        length = b.width * s;
    }
    auto fit = [&](platform::DisplayObject* part, float share) {
        if (!part) return;
        part->setScale(1);
        const platform::Rect b = part->bounds(part);
        part->setScale(band * share / std::max(1.f, std::max(b.width, b.height)));
    };
    auto centreAt = [](platform::DisplayObject* part, float x, float y) {
        if (!part) return;
        part->setPosition(x - part->width() / 2, y - part->height() / 2);
    };
    fit(_picture, PICTURE_SHARE);
    fit(_ok, BUTTON_SHARE);
    fit(_no, BUTTON_SHARE);
    const float d = length * BUTTON_OFFSET;
    centreAt(_picture, 0, 0);
    // In a column OK stands above the picture and No below it; in a row OK left and No right.
    if (landscape) {
        centreAt(_ok, 0, -d);
        centreAt(_no, 0, d);
    } else {
        centreAt(_ok, -d, 0);
        centreAt(_no, d, 0);
    }
}

void BoosterAcceptPanel::setOkEnabled(bool on) {
    _okEnabled = on;
    if (!_ok) return;
    _ok->updateType(on ? CheckButton::TYPE_GREEN : CheckButton::TYPE_GREY);
    _ok->setTouchable(on);
}

void BoosterAcceptPanel::onSelectCell() {
    if (_paying) return;
    FieldPanel* board = FieldPanel::instance();
    setOkEnabled(board && board->isAvailableForBooster());
}

void BoosterAcceptPanel::onOk() {
    if (_paying || !_okEnabled) return;
    if (!levelAcceptsBooster()) {
        AppLog::tr("[BoosterAcceptPanel] onOk :: refused, a turn runs or the level is over; booster",
                   _boosterId);
        return;
    }
    _paying = true;
    MainGame::instance()->pause();
    User& user = Match3::user();
    // Only the old man is ever lent; any other booster is paid for as usual while a loan is held.
    if (_boosterId == StaticData::BOOSTER_ID_OLDMAN && user.testBooster() > 0) {
        user.removeTutorBooster(_boosterId);
        return apply();
    }
    // The answer's user object, merged before it arrives here, brings the new count.
    ServerCommands::call(Connection::CMD_SAVE, {{"booster_" + std::to_string(_boosterId), 1}},
                         guard([this](const nlohmann::json&) { onPaid(); }),
                         guard([this] { onPayFailed(); }));
}

void BoosterAcceptPanel::onPaid() {
    apply();
}

void BoosterAcceptPanel::onPayFailed() {
    AppLog::tr("[BoosterAcceptPanel] the booster could not be paid for:", _boosterId);
    _paying = false;
    if (MainGame* level = MainGame::instance()) level->resume();
}

void BoosterAcceptPanel::apply() {
    FieldPanel* board = FieldPanel::instance();
    MainGame* level = MainGame::instance();
    if (!board || !level || !levelAcceptsBooster()) {
        // Paid, yet the board can no longer take it; the clock must not stay stopped for it.
        AppLog::tr("[BoosterAcceptPanel] apply :: the board no longer takes booster", _boosterId);
        if (level) level->resume();
        BoosterCursor::hide();
        if (board) board->setCurrentBooster(-1);
        return close();
    }
    Sounds::playEffect(activationSound(_boosterId));
    // Paid or handed back: a tutorial that taught the booster moves on before the booster works.
    Tutorial::nextStep();
    board->useBooster();
    close();
}

void BoosterAcceptPanel::onNo() {
    if (_paying) return;
    BoosterCursor::hide();
    if (FieldPanel* board = FieldPanel::instance()) board->setCurrentBooster(-1);
    const int tutorialStep = _tutorialStep;
    close();
    // The step that led here pointed at the booster; the one after it points at this bar's tick.
    Tutorial::returnToStep(tutorialStep);
}

void BoosterAcceptPanel::close() {
    _selectCell.reset();
    if (_ok) _ok->destroyButton();
    if (_no) _no->destroyButton();
    _ok = _no = nullptr;
    dispose();
}

void BoosterAcceptPanel::onDispose() {
    _selectCell.reset();
    _bg = nullptr;
    _picture = nullptr;
    _ok = _no = nullptr;
    DisplayObjectContainer::onDispose();
}
