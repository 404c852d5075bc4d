/*
 * Shows one target's progress and keeps its count. build() creates the picture, counter and badge,
 * then fills in the text and calls the virtual layout(), which the phone form replaces. Both ways
 * of changing the count end in showCount(), which also works before build() because it checks for
 * the children.
 */
#include "logicGame/view/panels/TaskItem.h"

#include <algorithm>

#include "UI/elements/CheckButton.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/WindowTaskItem.h"
#include "logicGame/StaticData.h"
#include "managers/Fonts.h"

namespace {
constexpr int COUNTER_HEIGHT = 30;
constexpr uint32_t COUNTER_COLOR = 0xFFFFFF;
}  // namespace

TaskItem::TaskItem(int targetId, int need, const nlohmann::json& levelData)
    : _id(targetId), _need(need), _levelData(levelData) {
    // Target 5, for example, gets the key "1_0_5".
    tutorKeys.push_back(KEY_PREFIX + std::to_string(targetId));
    setName("task_item_" + std::to_string(targetId));
}

void TaskItem::build() {
    WindowTaskItem::TaskItemImg look = WindowTaskItem::getTaskItemImg(_id, _levelData);
    if (look.img) _picture = addChild(std::move(look.img));
    auto counter = std::make_unique<ProportionTextField>(
        counterWidth(), COUNTER_HEIGHT, "", Fonts::CENTURY_BOLD, counterFontSize(), COUNTER_COLOR, true);
    counter->setAutoScale(true);
    counter->setHAlign(platform::HAlign::Center);
    _counter = addChild(std::move(counter));
    auto badge = std::make_unique<CheckButton>(std::function<void()>{}, CheckButton::TYPE_RED);
    badge->setTouchable(false);
    _badge = addChild(std::move(badge));
    showCount();
    layout();
}

void TaskItem::addCount(int n) {
    // A count that setCount() has taken past the need, such as 12/10, would otherwise be cut back
    // to 10 by the minimum below. From 8/10, adding 5 gives 10.
    if (isComplete()) return;
    _current = std::min(_current + n, _need);
    showCount();
}

void TaskItem::setCount(int n) {
    _current = n;
    showCount();
}

void TaskItem::showCount() {
    if (_counter) _counter->setText(std::to_string(_current) + "/" + std::to_string(_need));
    // The flag makes the change to green happen once; a later, lower setCount() changes the text
    // but not the badge. A need of 0 is green from the start.
    if (_badge && !_shownComplete && isComplete()) {
        _shownComplete = true;
        _badge->updateType(CheckButton::TYPE_GREEN);
    }
}

void TaskItem::layout() {
    // Picture, then the counter to its right; the badge on the picture's lower right corner.
    const float pw = _picture ? _picture->width() : 0,
                ph = _picture ? _picture->height() : float(COUNTER_HEIGHT);
    if (_counter) _counter->setPosition(pw, float(int((ph - COUNTER_HEIGHT) / 2)));
    if (_badge) {
        _badge->setScale(WindowTaskItem::BADGE_SCALE);
        _badge->setPosition(pw - _badge->width(), ph - _badge->height());
    }
}

void TaskItem::destroyItem() {
    dispose();
}

void TaskItem::onDispose() {
    // The children go with the base disposal, so the pointers are cleared first and a late
    // showCount() finds nothing to touch.
    _picture = nullptr;
    _counter = nullptr;
    _badge = nullptr;
    DisplayObjectContainer::onDispose();
}

void TaskItemMobile::layout() {
    float pw = PICTURE_WIDTH, ph = PICTURE_WIDTH;
    if (_picture) {
        // The picture's holder arrives scaled for the windows; here it is fitted to the phone width.
        const float w = std::max(1.f, _picture->width() / std::max(0.001f, _picture->scaleX()));
        const float s = targetId() == StaticData::SCORE || targetId() == StaticData::STARS
                            ? STAR_SCALE * PICTURE_WIDTH / w
                            : PICTURE_WIDTH / w;
        _picture->setScale(s);
        pw = _picture->width();
        ph = _picture->height();
        _picture->setPosition(float(int((PICTURE_WIDTH - pw) / 2)), 0);
    }
    // A counter wider than the picture gets a negative x: at 72 wide it starts at -14 and sticks
    // out equally on both sides.
    if (_counter) _counter->setPosition(float(int((PICTURE_WIDTH - _counter->width()) / 2)), ph + 2);
    if (_badge) {
        _badge->setScale(BADGE_SCALE);
        const float right = _picture ? _picture->x() + pw : PICTURE_WIDTH;
        // The badge overhangs the picture by 40% of its width and 20% of its height.
        _badge->setPosition(right - _badge->width() * 0.6f, ph - _badge->height() * 0.8f);
    }
}
