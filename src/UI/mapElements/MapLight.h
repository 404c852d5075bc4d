#pragma once
#include <memory>

namespace platform {
class DisplayObjectContainer;
class Image;
class Tween;
}  // namespace platform

// The glow that turns without end behind a map control (the player's level, the episode's door).
// The control holds it and stops it when it goes.
class MapLight {
  public:
    static constexpr const char* TEXTURE = "star_lightning_3";
    static constexpr float SCALE = 2.2f;
    static constexpr double TURN_SECONDS = 5;

    // Puts the light behind everything the parent holds, its middle at (x, y) of the parent, and
    // starts it turning; nothing when the picture is missing.
    void addTo(platform::DisplayObjectContainer& parent, float x, float y);
    // Stops the turning and removes the light.
    void stop();
    platform::Image* image() const { return _image; }

  private:
    void turn();

    platform::Image* _image = nullptr;
    std::shared_ptr<platform::Tween> _tween;
};
