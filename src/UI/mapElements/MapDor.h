#pragma once
#include <memory>

#include "UI/elements/BaseButton.h"
#include "UI/mapElements/MapLight.h"

namespace platform {
class Image;
class Tween;
}  // namespace platform

// The door of an episode on its map, glowing. Once the player has won the episode's last level it
// also shows a pointer bobbing at it and an "open" button, and a tap opens the window that opens the
// next chapter; before that a tap only sounds. Whether the episode is finished is looked at when the
// door is built and again at each tap.
class MapDor : public BaseButton {
  public:
    static constexpr const char* POINTER_TEXTURE = "cursor";
    static constexpr platform::Point POINTER_FROM{-25, -25};
    static constexpr platform::Point POINTER_TO{-35, -35};
    static constexpr double POINTER_SECONDS = 1;
    static constexpr float OPEN_SCALE = 0.7f;

    explicit MapDor(int episode);

    // The player's level is the last of its episode and has been won.
    static bool isFinished();

    int episode() const { return _episode; }
    platform::Image* light() const { return _light.image(); }
    platform::Image* pointer() const { return _pointer; }
    BaseButton* openButton() const { return _open; }

    const char* typeName() const override { return "MapDor"; }

  protected:
    void onCallback() override;
    void onDispose() override;

  private:
    void showFinished();
    void bobPointer(bool out);
    void stopPointer();

    int _episode;
    MapLight _light;
    platform::Image* _pointer = nullptr;
    std::shared_ptr<platform::Tween> _pointerTween;
    BaseButton* _open = nullptr;
};
