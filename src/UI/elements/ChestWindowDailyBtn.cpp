/*
 * Builds one day of the streak on top of the plate, label and check mark that EarnButton has
 * already made, then restyles it as the streak moves on. The constructor does the lasting part:
 * name, hint, label format and coin picture. showStreak does the changing part and can be called
 * again, because it first undoes what the previous call left behind.
 */
#include "UI/elements/ChestWindowDailyBtn.h"

#include "Dimansion.h"
#include "UI/animations/StarSparkle.h"
#include "UI/elements/CheckButton.h"
#include "managers/Atlases.h"
#include "managers/Language.h"
#include "platform/display/Image.h"
#include "platform/text/TextField.h"
#include "utils/StringHelper.h"

namespace {
constexpr int PICTURE_TOP = 10;
constexpr int LABEL_FOOT = 40, LABEL_HEIGHT = 30, LABEL_SIZE = 24;
}  // namespace

ChestWindowDailyBtn::ChestWindowDailyBtn(int day, const std::string& label) : EarnButton(label), _day(day) {
    // The index counts from 0 but names and textures count from 1: day 0 gives "chest_day_1" and
    // "coins_icon_1".
    const int number = day + 1;
    setName("chest_day_" + std::to_string(number));
    hint = StringHelper::substitute(Language::getString("chest_daily_btn_hint"), number);
    // One short number: it takes the whole foot of the plate to be read in the small row.
    setLabelFormat({.y = _upTexture.height() - float(Dimansion::propValue(LABEL_FOOT)),
                    .height = float(Dimansion::propValue(LABEL_HEIGHT)),
                    .fontSize = float(Dimansion::propValue(LABEL_SIZE)),
                    .hAlign = platform::HAlign::Right});
    if (platform::TextField* field = labelField())
        field->setGlow(platform::TextField::Glow{GLOW_COLOR, 3, 2});
    if (auto picture = Atlases::getImageFromTexture("coins_icon_" + std::to_string(number))) {
        picture->setTouchable(false);
        picture->setScale(PICTURE_SCALE);
        picture->setPosition(float(int(_upTexture.width() - picture->width()) / 2),
                             float(Dimansion::propValue(PICTURE_TOP)));
        // Under the label and the mark.
        _picture = addChildAt(std::move(picture), 1);
    }
}

void ChestWindowDailyBtn::showStreak(int bonusReady) {
    const int number = _day + 1;
    // isCurrent() tests this pointer, so it has to be cleared for a day that stops waiting;
    // disposing it also keeps repeated calls from stacking sparkles.
    if (_sparkle) {
        _sparkle->dispose();
        _sparkle = nullptr;
    }
    setAlpha(1);
    if (CheckButton* check = checkButton()) check->setVisible(true);
    // With bonusReady 3, numbers 1 and 2 are complete, 3 sparkles, and 4 and 5 are faded.
    if (number < bonusReady) {
        setComplete(true);
    } else if (number == bonusReady) {
        setComplete(false);
        _sparkle = StarSparkle::playOn(this, {_upTexture.width() / 2, _upTexture.height() / 2}, true);
    } else {
        setComplete(false);
        setAlpha(FADED_ALPHA);
        if (CheckButton* check = checkButton()) check->setVisible(false);
    }
    // At 0 every number falls into the last branch, where setComplete(false) turns touches back
    // on, so this has to come after it.
    if (bonusReady == 0) setTouchable(false);
}

void ChestWindowDailyBtn::onDispose() {
    _picture = nullptr;
    _sparkle = nullptr;
    EarnButton::onDispose();
}
