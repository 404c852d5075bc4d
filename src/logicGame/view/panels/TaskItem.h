#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "UI/elements/TutorKeys.h"
#include "platform/display/DisplayObjectContainer.h"

class CheckButton;
class ProportionTextField;

// One target of a task panel: its picture, the counter "<current>/<need>" and a red mark that turns
// green, for good, once the need is reached. The phone form lays the three out.
//
// Building has two phases so that the phone form's layout counts: construct, then build().
class TaskItem : public platform::DisplayObjectContainer, public TutorKeys {
  public:
    static constexpr const char* KEY_PREFIX = "1_0_";
    static constexpr const char* SECONDARY_KEY = "6_1";

    TaskItem(int targetId, int need, const nlohmann::json& levelData);

    void build();

    // Adds to the count until the need is reached, never beyond it.
    void addCount(int n);
    // Sets the count, also past the need and after completion (the score target).
    void setCount(int n);
    bool isComplete() const { return _current >= _need; }
    int currentCount() const { return _current; }
    int getCount() const { return _current; }
    int targetId() const { return _id; }
    int need() const { return _need; }
    void destroyItem();

    platform::DisplayObject* picture() const { return _picture; }
    ProportionTextField* counter() const { return _counter; }
    CheckButton* badge() const { return _badge; }

    const char* typeName() const override { return "TaskItem"; }

  protected:
    // Places the picture, the counter and the badge.
    virtual void layout();
    virtual int counterFontSize() const { return 20; }
    virtual int counterWidth() const { return 90; }
    void onDispose() override;

    platform::DisplayObject* _picture = nullptr;
    ProportionTextField* _counter = nullptr;
    CheckButton* _badge = nullptr;

  private:
    void showCount();

    int _id;
    int _need;
    int _current = 0;
    bool _shownComplete = false;
    nlohmann::json _levelData;
};

// The phone form: the picture 44 design px wide, the counter below it in a larger font, the badge
// small on the picture's lower right corner.
class TaskItemMobile : public TaskItem {
  public:
    static constexpr float PICTURE_WIDTH = 44;
    static constexpr float STAR_SCALE = 0.95f;
    static constexpr float BADGE_SCALE = 0.45f;

    using TaskItem::TaskItem;

    const char* typeName() const override { return "TaskItemMobile"; }

  protected:
    void layout() override;
    int counterFontSize() const override { return 24; }
    // No wider than the row's spacing, so neighbouring counters never overlap.
    int counterWidth() const override { return 72; }
};
