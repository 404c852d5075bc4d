/*
 * Builds a person's card from text lines and a framed photo. initUser() drops the old parts, makes
 * new ones through makeParts() and then places the photo; setLevel() adds the level number next to
 * wherever the photo stands. It therefore belongs after initUser(), which also removes an earlier
 * level.
 */
#include "UI/elements/friendelements/ScoreBeatenUser.h"

#include <string>

#include "UI/elements/ProportionTextField.h"
#include "UI/elements/UserPhoto.h"
#include "UI/elements/UserPhotoFrame.h"
#include "managers/Fonts.h"
#include "netuser/User.h"

namespace {
std::unique_ptr<ProportionTextField> line(int width, int height, const std::string& text, int size,
                                          uint32_t color) {
    auto field =
        std::make_unique<ProportionTextField>(width, height, text, Fonts::CENTURY_BOLD, size, color, true);
    field->setAutoScale(true);
    return field;
}
}  // namespace

void ScoreBeatenUser::initUser(User& user, int score) {
    makeParts(user, score);
    // linesHeight() depends on whether makeParts() made a score line: the photo's top is at 26 +
    // 22 + 5 = 53 with a score and at 26 + 5 = 31 without.
    _photo->setPosition(PHOTO_LEFT, linesHeight() + PHOTO_BELOW_LINES);
}

void ScoreBeatenUser::makeParts(User& user, int score) {
    clearParts();
    _name = addChild(line(LINE_WIDTH, NAME_HEIGHT, user.firstName(), 20, TEXT_COLOR));
    _name->setName("name");
    if (score > 0) {
        _score = addChild(line(LINE_WIDTH, SCORE_HEIGHT, std::to_string(score), 18, TEXT_COLOR));
        _score->setName("score");
        _score->setY(NAME_HEIGHT);
    }
    _photo = addChild(std::make_unique<UserPhotoFrame>(UserPhoto::of(&user)));
    _photo->setName("photo");
}

float ScoreBeatenUser::linesHeight() const {
    return float(NAME_HEIGHT + (_score ? SCORE_HEIGHT : 0));
}

void ScoreBeatenUser::setLevel(int level, bool right) {
    // A repeated call replaces the number instead of stacking a second one.
    if (_level) _level->dispose();
    const float photoX = _photo ? _photo->x() : float(PHOTO_LEFT);
    const float photoY = _photo ? _photo->y() : 0;
    const float photoWidth = _photo ? _photo->width() : 0;
    auto field = line(LEVEL_WIDTH, LEVEL_HEIGHT, std::to_string(level), 22,
                      right ? LEVEL_COLOR_RIGHT : LEVEL_COLOR_LEFT);
    field->setHAlign(right ? platform::HAlign::Left : platform::HAlign::Right);
    // On the left the whole field must fit before the gap: with the photo at 20, x is 20 - 6 - 60
    // = -46. The alignment keeps the digits on the photo's side.
    field->setPosition(right ? photoX + photoWidth + LEVEL_GAP : photoX - LEVEL_GAP - LEVEL_WIDTH,
                       photoY + LEVEL_BELOW_PHOTO_TOP);
    field->setName("level");
    _level = addChild(std::move(field));
}

void ScoreBeatenUser::clearParts() {
    if (_photo) _photo->destroy();
    for (ProportionTextField* field : {_name, _score, _level})
        if (field) field->dispose();
    _photo = nullptr;
    _name = _score = _level = nullptr;
}

void ScoreBeatenUser::destroy() {
    // Nulls the pointers, so onDispose() does not destroy the photo a second time.
    clearParts();
    dispose();
}

void ScoreBeatenUser::onDispose() {
    // A card disposed with its window still lets go of the photo it showed.
    if (_photo) _photo->destroy();
    _photo = nullptr;
    _name = _score = _level = nullptr;
    DisplayObjectContainer::onDispose();
}
