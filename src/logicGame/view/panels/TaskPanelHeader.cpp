#include "logicGame/view/panels/TaskPanelHeader.h"

#include <algorithm>

#include "UI/elements/ProportionTextField.h"
#include "managers/Atlases.h"
#include "managers/Fonts.h"
#include "managers/Language.h"
#include "platform/display/Image.h"

namespace {

constexpr uint32_t TITLE_COLOR = 0xFFFFFF;

// How each character's portrait sits on the backdrop: mirrored, scaled and moved from the backdrop's
// centre by the offset (design px, relative to the main character's place).
struct AvatarLook {
    float scale;
    float dx;
    float dy;
};

AvatarLook avatarLook(const std::string& titleKey) {
    if (titleKey == "nency_name") return {0.8f, 0, 0};
    return {0.9f, -10, 5};
}

}  // namespace

TaskPanelHeader::TaskPanelHeader(const std::string& plateTexture, const std::string& titleKey,
                                 const std::string& avatarTexture, bool rightHand)
    : _rightHand(rightHand) {
    setName("task_panel_header");
    if (auto plate = Atlases::getImageFromTexture(plateTexture)) _plate = addChild(std::move(plate));
    if (auto backdrop = Atlases::getImageFromTexture(BACKDROP_TEXTURE))
        _backdrop = addChild(std::move(backdrop));
    layout();
    update(titleKey, avatarTexture);
}

void TaskPanelHeader::layout() {
    setScale(1);
    const float bw = _backdrop ? _backdrop->quadWidth() * BACKDROP_SCALE : 60;
    const float bh = _backdrop ? _backdrop->quadHeight() * BACKDROP_SCALE : 60;
    if (_backdrop) {
        _backdrop->setScale(BACKDROP_SCALE);
        _backdrop->setPosition(0, 0);
    }
    if (_plate) {
        _plate->setScale(PLATE_SCALE);
        // Drawn longer than the plain scale, so the title has room to be read.
        _plate->setScaleX(PLATE_SCALE * PLATE_STRETCH);
        const float pw = _plate->width(), ph = _plate->height();
        // From the backdrop's middle outwards, level with its centre.
        _plate->setPosition(_rightHand ? bw / 2 - pw : bw / 2, float(int((bh - ph) / 2)));
    }
    // The whole header starts at x = 0 whichever way it faces.
    if (_rightHand && _plate && _plate->x() < 0) {
        const float shift = -_plate->x();
        _plate->setX(0);
        if (_backdrop) _backdrop->setX(shift);
    }
    // The frame (backdrop and plate) alone gives the size: a portrait that overhangs it must not
    // make one character's header smaller than another's.
    const float plateW = _plate ? _plate->width() : 0, plateH = _plate ? _plate->height() : 0;
    _normalWidth = _plate ? bw / 2 + plateW : bw;
    _normalHeight = std::max(bh, plateH);
    placeAvatar();
    placeTitle();
}

void TaskPanelHeader::setRightHand(bool rightHand) {
    if (rightHand == _rightHand) return;
    _rightHand = rightHand;
    if (_title) _title->setHAlign(_rightHand ? platform::HAlign::Left : platform::HAlign::Center);
    layout();
}

void TaskPanelHeader::placeAvatar() {
    if (!_avatar || !_backdrop) return;
    const AvatarLook look = avatarLook(_titleKey);
    _avatar->setPivot(_avatar->quadWidth() / 2, _avatar->quadHeight() / 2);
    const float s = _backdrop->scaleX() / BACKDROP_SCALE;
    // The look's scale is a share of the backdrop, whatever size the portrait is drawn at.
    const float fit = _backdrop->quadWidth() * _backdrop->scaleX() /
                      std::max({1.f, _avatar->quadWidth(), _avatar->quadHeight()});
    // Mirrored: the characters look towards the board.
    _avatar->setScaleX((_rightHand ? look.scale : -look.scale) * fit);
    _avatar->setScaleY(look.scale * fit);
    _avatar->setPosition(_backdrop->x() + _backdrop->width() / 2 + (_rightHand ? -look.dx : look.dx) * s,
                         _backdrop->y() + _backdrop->height() / 2 + look.dy * s);
}

void TaskPanelHeader::placeTitle() {
    if (!_title || !_plate) return;
    // The part of the plate the backdrop leaves free, however large the backdrop is drawn.
    constexpr float GAP = 3;
    float left = _plate->x() + GAP, right = _plate->x() + _plate->width() - GAP;
    if (_backdrop) {
        if (_rightHand)
            right = std::min(right, _backdrop->x() - GAP);
        else
            left = std::max(left, _backdrop->x() + _backdrop->width() + GAP);
    }
    _title->setBoxSize(std::max(10.f, right - left), _plate->height());
    _title->setPosition(left, _plate->y());
}

void TaskPanelHeader::update(const std::string& titleKey, const std::string& avatarTexture) {
    clear();
    _titleKey = titleKey;
    _avatarTexture = avatarTexture;
    if (!avatarTexture.empty())
        if (auto avatar = Atlases::getImageFromTexture(avatarTexture)) {
            avatar->setTouchable(false);
            _avatar = addChild(std::move(avatar));
        }
    if (!titleKey.empty()) {
        auto title = std::make_unique<ProportionTextField>(
            100, 30, Language::getString(titleKey), Fonts::CENTURY_BOLD, TITLE_SIZE, TITLE_COLOR, true);
        title->setAutoScale(true);
        title->setHAlign(_rightHand ? platform::HAlign::Left : platform::HAlign::Center);
        title->setVAlign(platform::VAlign::Center);
        title->setName("task_panel_title");
        _title = addChild(std::move(title));
    }
    placeAvatar();
    placeTitle();
}

void TaskPanelHeader::clear() {
    if (_avatar) _avatar->dispose();
    if (_title) _title->dispose();
    _avatar = nullptr;
    _title = nullptr;
    _titleKey.clear();
    _avatarTexture.clear();
}

void TaskPanelHeader::updateView() {
    layout();
}

void TaskPanelHeader::scaleToWidth(float width) {
    if (_normalWidth > 0) setScale(width / _normalWidth);
}

void TaskPanelHeader::downName() {
    if (!_plate || !_backdrop) return;
    _plate->setY(_backdrop->y() + _backdrop->height() - _plate->height());
    placeTitle();
}

void TaskPanelHeader::setupForLonger(bool up) {
    if (!_backdrop) return;
    const float before = _backdrop->height();
    _backdrop->setScale(BACKDROP_SCALE * LONGER_SCALE);
    const float grown = _backdrop->height() - before;
    _backdrop->setX(_backdrop->x() - (_backdrop->width() - before) / 2);
    _backdrop->setY(up ? -grown : 0);
    placeAvatar();
    placeTitle();
}

void TaskPanelHeader::relocaleView() {
    if (_title && !_titleKey.empty()) _title->setText(Language::getString(_titleKey));
}

void TaskPanelHeader::onDispose() {
    _plate = nullptr;
    _backdrop = nullptr;
    _avatar = nullptr;
    _title = nullptr;
    DisplayObjectContainer::onDispose();
}
