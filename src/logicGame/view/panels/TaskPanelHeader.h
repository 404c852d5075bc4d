#pragma once
#include <string>

#include "platform/display/DisplayObjectContainer.h"

class ProportionTextField;
namespace platform {
class Image;
}

// The head of a task panel: a round backdrop with the character's portrait, and a title plate behind
// it with the task's title. The right-hand form (the secondary panel on a phone upright) mirrors the
// layout: the backdrop at the right, the plate reaching left, the title aligned left.
class TaskPanelHeader : public platform::DisplayObjectContainer {
  public:
    static constexpr const char* BACKDROP_TEXTURE = "circle_bg_big_lobby";
    static constexpr float BACKDROP_SCALE = 0.55f;
    static constexpr float PLATE_SCALE = 0.75f * BACKDROP_SCALE;
    static constexpr float PLATE_STRETCH = 1.5f;
    static constexpr int TITLE_SIZE = 16;
    static constexpr float LONGER_SCALE = 1.2f;

    TaskPanelHeader(const std::string& plateTexture, const std::string& titleKey,
                    const std::string& avatarTexture, bool rightHand);

    // A new portrait and title.
    void update(const std::string& titleKey, const std::string& avatarTexture);
    // No portrait and no title; the backdrop and the plate stay.
    void clear();
    // Back to scale 1 and the plain layout.
    void updateView();
    // The size of the backdrop and plate at scale 1, whatever the portrait.
    float normalHeight() const { return _normalHeight; }
    float normalWidth() const { return _normalWidth; }
    // Which way the header faces: the secondary panel's is mirrored only upright.
    void setRightHand(bool rightHand);
    bool rightHand() const { return _rightHand; }
    // Scales the header to that width.
    void scaleToWidth(float width);
    // The plate under the backdrop's lower edge instead of across its middle.
    void downName();
    // A larger backdrop and portrait on long screens, shifted down (or up).
    void setupForLonger(bool up);
    void relocaleView();

    const std::string& titleKey() const { return _titleKey; }
    ProportionTextField* title() const { return _title; }
    platform::Image* avatar() const { return _avatar; }
    platform::Image* backdrop() const { return _backdrop; }
    platform::Image* plate() const { return _plate; }

    const char* typeName() const override { return "TaskPanelHeader"; }

  protected:
    void onDispose() override;

  private:
    void layout();
    void placeAvatar();
    void placeTitle();

    bool _rightHand;
    std::string _titleKey;
    std::string _avatarTexture;
    platform::Image* _plate = nullptr;
    platform::Image* _backdrop = nullptr;
    platform::Image* _avatar = nullptr;
    ProportionTextField* _title = nullptr;
    float _normalWidth = 0;
    float _normalHeight = 0;
};
