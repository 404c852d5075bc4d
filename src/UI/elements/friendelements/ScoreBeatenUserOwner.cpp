/*
 * Stacks the card from the photo down; makeParts() must come first because the photo's height sets
 * the name's place.
 */
#include "UI/elements/friendelements/ScoreBeatenUserOwner.h"

#include "UI/elements/ProportionTextField.h"
#include "UI/elements/UserPhotoFrame.h"

void ScoreBeatenUserOwner::initUser(User& user, int score) {
    makeParts(user, score);
    _photo->setPosition(PHOTO_LEFT, 0);
    const float nameY = _photo->height() + NAME_BELOW_PHOTO;
    _name->setY(nameY);
    if (_score) _score->setY(nameY + NAME_HEIGHT);
}
