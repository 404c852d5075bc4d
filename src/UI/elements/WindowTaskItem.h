#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/display/DisplayObjectContainer.h"

class CheckButton;
class ProportionTextField;

// One target of a level in a window's targets block: its icon and, right of it, what has been
// reached so far ("3/6"), with a red or green badge on the icon. Subclasses show other texts.
//
// Building has two phases so that the subclasses' answers count: construct, then build().
class WindowTaskItem : public platform::DisplayObjectContainer {
  public:
    static constexpr int STAR_TEXT_WIDTH = 120;
    static constexpr int ICON_TEXT_WIDTH = 45;
    static constexpr float ICON_SCALE = 0.6f;
    static constexpr float BADGE_SCALE = 0.45f;
    static constexpr int TEXT_HEIGHT = 40;
    static constexpr int FONT_SIZE = 24;
    static constexpr uint32_t TEXT_COLOR = 0x6E3D15;

    // The icon of a target and the width of its text box; img is null when no picture matches.
    struct TaskItemImg {
        std::unique_ptr<platform::DisplayObjectContainer> img;
        int textWidth = ICON_TEXT_WIDTH;
    };
    static TaskItemImg getTaskItemImg(int targetId, const nlohmann::json& levelData);

    WindowTaskItem(int targetId, int need, std::shared_ptr<nlohmann::json> levelData);

    void build();
    void destroyItem();

    int targetId() const { return _targetId; }
    int need() const { return _need; }
    // The count reached so far: the stars reached for the stars target, else the main task panel's.
    virtual int current() const;
    virtual std::string counterText() const;

    platform::DisplayObjectContainer* icon() const { return _icon; }
    ProportionTextField* text() const { return _text; }
    CheckButton* check() const { return _check; }

    const char* typeName() const override { return "WindowTaskItem"; }

  protected:
    virtual void addCheck();
    void onDispose() override;

    int _targetId;
    int _need;
    std::shared_ptr<nlohmann::json> _levelData;
    platform::DisplayObjectContainer* _icon = nullptr;
    ProportionTextField* _text = nullptr;
    CheckButton* _check = nullptr;
};
