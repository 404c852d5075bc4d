#pragma once
#include <array>
#include <memory>

#include "logicGame/view/panels/GameScorePanel.h"

class ImageContainer;
class SpeckCounter;
namespace platform {
class Image;
class ThreeSliceImage;
class Tween;
}  // namespace platform

// The score panel of the side panel: the score on a strip of the central plate, the star bar with a
// mark per threshold and the chest badge beside it. The side panel lays it out against its plate.
class GameScorePanelMobile : public GameScorePanel {
  public:
    static constexpr float BAR_LENGTH = 215;
    static constexpr float BAR_HEIGHT = 24;
    // The star marks along the bar, from its inner start; the full bar stops short of its end.
    static constexpr std::array<float, 4> MARKS{0, 70, 140, 210};
    static constexpr float FULL = BAR_LENGTH - 5;
    static constexpr float STRIP_HEIGHT = 40;
    static constexpr float CHEST_SIZE = 64;
    static constexpr float COUNTER_FACTOR = 2.5f;
    static constexpr double BOUNCE_SECONDS = 1;

    explicit GameScorePanelMobile(const LevelInfoData& level);

    // Where the right edge of the bar's fill stands for a score against three thresholds, in design
    // pixels from the bar's inner start. A span of no length counts as passed; a threshold the
    // record lacks (INT_MAX) is never reached.
    static float fillEdge(int score, const std::array<int, STARS>& thresholds);

    std::optional<platform::Point> getChestCoords() override;
    void updateChestCount() override;
    void animateChest();
    void stopHelpAnimation();
    void relocaleView() override;
    void destroyPanel() override;

    // Lays the panel out against the side panel's plate (in the parent's space, at the plate's
    // scale): upright along a plate lying flat, or down a plate turned upright.
    void updateView(const platform::Rect& plate, float scale, bool upright, float top = 0);

    bool hasChests() const { return _chests; }
    platform::DisplayObjectContainer* progress() const { return _progress; }
    float progressHeight() const;
    platform::Image* fill() const { return _fill; }
    ImageContainer* mark(int k) const { return _marks[size_t(k)]; }
    ImageContainer* chest() const { return _chest; }
    SpeckCounter* chestCounter() const { return _counter; }
    platform::Image* flash() const { return _flash; }

    const char* typeName() const override { return "GameScorePanelMobile"; }

  protected:
    void fillStar(int index) override;
    void updateProgress() override;
    void onDispose() override;

  private:
    std::string markHint(int index) const;
    std::string chestHint() const;
    void placeCounter();

    bool _chests = false;
    platform::ThreeSliceImage* _strip = nullptr;
    platform::DisplayObjectContainer* _progress = nullptr;
    platform::DisplayObjectContainer* _fillClip = nullptr;
    platform::Image* _fill = nullptr;
    std::array<ImageContainer*, STARS> _marks{};
    ImageContainer* _chest = nullptr;
    SpeckCounter* _counter = nullptr;
    platform::Image* _flash = nullptr;
    float _chestScale = 0.5f;
    std::shared_ptr<platform::Tween> _bounce;
};
