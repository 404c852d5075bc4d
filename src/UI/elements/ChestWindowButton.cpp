/*
 * Takes a chest from its closed face to its opened one. While it is closed, setSelected shows or
 * hides a halo behind it; setOpened works once, dropping that halo, changing the skin, playing a
 * sound and hanging the prize below. A click only passes this button to the owner, who decides
 * when to call either method.
 */
#include "UI/elements/ChestWindowButton.h"

#include <string>

#include "Dimansion.h"
#include "UI/animations/StarSparkle.h"
#include "UI/elements/ProportionTextField.h"
#include "managers/Atlases.h"
#include "managers/Fonts.h"
#include "managers/Sounds.h"
#include "platform/display/Image.h"

namespace {
constexpr int PRIZE_TEXT_WIDTH = 110, PRIZE_TEXT_HEIGHT = 60, PRIZE_FONT_SIZE = 48;
constexpr int PRIZE_GAP = 6;
constexpr uint32_t PRIZE_COLOR = 0x7A3A08;
}  // namespace

ChestWindowButton::ChestWindowButton(OnChoose onChoose)
    : BaseButton("", {}, SKIN_CLOSED, "", CLICK_SOUND), _onChoose(std::move(onChoose)) {}

platform::Image* ChestWindowButton::addBehind(const char* texture) {
    auto picture = Atlases::getImageFromTexture(texture);
    if (!picture) return nullptr;
    picture->setTouchable(false);
    // A picture larger than the face gets a negative offset and sticks out on both sides: a face
    // of 100 and a picture of 151 give -25.
    picture->setPosition(float(int(_upTexture.width() - picture->width()) / 2),
                         float(int(_upTexture.height() - picture->height()) / 2));
    // Index 0 lies under the face.
    return addChildAt(std::move(picture), 0);
}

void ChestWindowButton::setSelected(bool selected) {
    _selected = selected;
    // Made at the first selection and only hidden or shown afterwards; an opened chest gets none,
    // though the flag is still recorded.
    if (selected && !_halo && !_opened) _halo = addBehind(HALO);
    if (_halo) _halo->setVisible(selected);
}

void ChestWindowButton::setOpened(int prize, bool mine) {
    if (_opened) return;
    _opened = true;
    _mine = mine;
    _prize = prize;
    _selected = false;
    if (_halo) {
        _halo->dispose();
        _halo = nullptr;
    }
    // Comes before the halo and the prize row, since both are placed by the size of _upTexture.
    changeSkin(SKIN_OPENED);
    if (mine) {
        Sounds::playEffect(MINE_SOUND);
        _openedHalo = addBehind(HALO_OPENED);
    } else {
        Sounds::playEffect(OTHER_SOUND);
    }

    // The prize under the chest: the amount, then the coins.
    auto row = std::make_unique<platform::DisplayObjectContainer>();
    row->setTouchable(false);
    row->setName("chest_prize");
    auto amount =
        std::make_unique<ProportionTextField>(PRIZE_TEXT_WIDTH, PRIZE_TEXT_HEIGHT, std::to_string(prize),
                                              Fonts::BOOKMAN_FONT, PRIZE_FONT_SIZE, PRIZE_COLOR, true);
    amount->setHAlign(platform::HAlign::Right);
    amount->setVAlign(platform::VAlign::Center);
    amount->setAutoScale(true);
    amount->setName("chest_prize_amount");
    auto* text = row->addChild(std::move(amount));
    if (auto coins = Atlases::getImageFromTexture(PRIZE_PICTURE)) {
        coins->setScale(PRIZE_PICTURE_SCALE);
        // The coins start after the field's whole box, not after its last digit; right alignment
        // keeps a short amount next to them.
        coins->setPosition(text->width() + float(Dimansion::propValue(PRIZE_GAP)),
                           (text->height() - coins->height()) / 2);
        row->addChild(std::move(coins));
    }
    // The row is measured once it holds both children, so amount and coins are centred together,
    // and the face's height as y puts them right under the chest.
    row->setPosition(float(int(_upTexture.width() - row->width()) / 2), _upTexture.height());
    _prizeRow = addChild(std::move(row));

    StarSparkle::playOn(this, {_upTexture.width() / 2, _upTexture.height() / 2}, false);
}

void ChestWindowButton::onCallback() {
    // The copy outlives a disposal of this button during the call, which empties _onChoose.
    if (auto fn = _onChoose) fn(this);
}

void ChestWindowButton::onDispose() {
    _onChoose = nullptr;
    _halo = nullptr;
    _openedHalo = nullptr;
    _prizeRow = nullptr;
    BaseButton::onDispose();
}
