/*
 * Builds a badge from a star and a text laid over it, the text chosen once at construction.
 * Without the star's texture, the text box is still made, with no height.
 */
#include "logicGame/view/elements/SpeckAddedMoves.h"

#include <string>

#include "Dimansion.h"
#include "UI/elements/ProportionTextField.h"
#include "logicGame/StaticData.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "managers/Atlases.h"
#include "platform/display/Image.h"

std::string SpeckAddedMoves::label() {
    const auto& level = LevelInfoData::instance();
    // With no level loaded, the label falls back to moves.
    if (level && level->isOnTime()) return "+" + std::to_string(StaticData::ADD_SPECK_TIMES) + "s";
    return "+" + std::to_string(StaticData::ADD_SPECK_MOVES);
}

SpeckAddedMoves::SpeckAddedMoves(int type) : _type(type) {
    setTouchable(false);
    float w = 0, h = 0;
    if (auto star = Atlases::getImageFromTexture(PICTURE)) {
        w = star->texture().width(), h = star->texture().height();
        addChild(std::move(star));
    }
    _text = addChild(std::make_unique<ProportionTextField>(int(w) + TEXT_EXCESS, int(h), label(), FONT,
                                                           FONT_SIZE, 0x000000, true));
    _text->setAutoScale(true);
    // The box is TEXT_EXCESS wider than the star, so moving it left by half of that, 5 design
    // units, centres it.
    _text->setX(-float(Dimansion::propValue(TEXT_EXCESS)) / 2);
}
