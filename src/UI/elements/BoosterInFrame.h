#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "UI/elements/BaseButton.h"
#include "platform/display/Geometry.h"

namespace platform {
class Image;
}
class ProportionTextField;

// A booster's picture in its frame, with a plate that shows either a count or a plus. The level's
// booster slot and the shop's booster rows stand on it.
class BoosterInFrame : public BaseButton {
  public:
    struct Offset {
        int boosterId;
        platform::Point offset;
    };
    // Where each booster's picture sits in the frame, in design pixels.
    static constexpr std::array<Offset, 3> BOOSTERS_COORS{{{1, {15, -8}}, {2, {14, -10}}, {3, {6, -6}}}};
    static constexpr uint32_t COUNTER_COLOR = 0xFFCF4E;

    BoosterInFrame(int boosterId, std::function<void()> onClick, bool opened, float scale = 1,
                   float plateX = -5, float plateY = -5, float plateScale = 0.75f);

    // Shows an empty count text on the plate in place of the plus.
    void addCounter();
    // Does nothing unless the count text shows.
    void setCounterValue(const std::string& text);
    // Shows the plus on the plate in place of the count text.
    void addPlus();

    int boosterId() const { return _boosterId; }
    bool opened() const { return _opened; }
    platform::Image* picture() const { return _picture; }
    platform::Image* plate() const { return _plate; }
    ProportionTextField* counter() const { return _counter; }
    platform::Image* plus() const { return _plus; }
    static std::optional<platform::Point> pictureOffset(int boosterId);

    const char* typeName() const override { return "BoosterInFrame"; }

  protected:
    void onDispose() override;

  private:
    int _boosterId;
    bool _opened;
    platform::Point _platePos;
    platform::Image* _picture = nullptr;
    platform::Image* _plate = nullptr;
    ProportionTextField* _counter = nullptr;
    platform::Image* _plus = nullptr;
};
