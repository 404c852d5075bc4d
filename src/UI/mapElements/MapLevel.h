#pragma once
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "UI/elements/BaseButton.h"
#include "UI/mapElements/MapLight.h"
#include "platform/display/Geometry.h"

namespace platform {
class Image;
}  // namespace platform

// One level's button on the map. Its look is decided once, when it is built: a won level shows its
// stars, a level the player has reached is lit (the player's own level also gets a turning light
// behind it), a later level is grey and takes no touches, so a touch on it drags the map.
class MapLevel : public BaseButton {
  public:
    static inline const Skin SKIN_MAP_LEVEL_FINISH{"level_finished"};
    static inline const Skin SKIN_MAP_LEVEL_CURRENT{"level_current"};
    static inline const Skin SKIN_MAP_LEVEL_DISABLED{"level_disabled"};
    static constexpr const char* STAR_TEXTURE = "level_star";
    static constexpr int LABEL_FONT_SIZE = 20;
    static constexpr int LABEL_WIDTH = 50;
    static constexpr int LABEL_HEIGHT = 28;
    static constexpr int LABEL_TOP = 22;
    static constexpr int MAX_STARS = 3;
    // The stars' top-left corners from the button's, by their count: an arc above the button.
    static constexpr std::array<std::array<platform::Point, MAX_STARS>, MAX_STARS> STARS_COORDS{{
        {{{8, -22}}},
        {{{-4, -20}, {20, -20}}},
        {{{-13, -15}, {8, -23}, {29, -15}}},
    }};

    enum class Kind { Finished, Current, Disabled };

    explicit MapLevel(std::shared_ptr<nlohmann::json> record);

    // The [x, y] of a record's coords_in_lobby in design map pixels, or none when it is not a pair of
    // numbers.
    static std::optional<platform::Point> coordsOf(const nlohmann::json& record);
    static int idOf(const nlohmann::json& record);
    // The stars a won level shows: one when the record says no number, else its number held to 1..3;
    // 0 for a level not won.
    static int starsOf(const nlohmann::json& record);

    const std::shared_ptr<nlohmann::json>& levelData() const { return _record; }
    int levelId() const { return _id; }
    Kind kind() const { return _kind; }
    int bgWidth() const { return _bgWidth; }
    int bgHeight() const { return _bgHeight; }
    const std::vector<platform::Image*>& stars() const { return _stars; }
    platform::Image* light() const { return _light.image(); }

    // Draws the stars again from the record.
    void updateStars();
    // Opens the level card, unless the touch was a drag of the map.
    void showLevelInfo();

    const char* typeName() const override { return "MapLevel"; }

  protected:
    void onCallback() override;
    void onDispose() override;

  private:
    void removeStars();

    std::shared_ptr<nlohmann::json> _record;
    int _id = 0;
    Kind _kind = Kind::Disabled;
    int _bgWidth = 0, _bgHeight = 0;
    std::vector<platform::Image*> _stars;
    MapLight _light;
};
