/*
 * Turns one level record into a button: the static readers pull the place, id and stars out of the
 * JSON, and the constructor uses them to choose the skin, size, position, label and light. The
 * record is shared and kept, so updateStars can read it again and a tap can hand it to the level
 * window. The light and the stars are extra children that onDispose removes before the base class
 * cleans up.
 */
#include "UI/mapElements/MapLevel.h"

#include <algorithm>
#include <cmath>

#include "Dimansion.h"
#include "Match3.h"
#include "UI/Map.h"
#include "UI/window/LevelInfoWindow.h"
#include "managers/Atlases.h"
#include "managers/Fonts.h"
#include "netuser/User.h"
#include "platform/display/Image.h"
#include "platform/text/TextField.h"
#include "utils/ConvertHelper.h"

namespace {

[[maybe_unused]] constexpr uint32_t LABEL_COLOR = 0xFFFFFF;

// A completed record wins over the level number. With the player on level 7 and no completion, ids
// up to 7 are Current and 8 is Disabled.
MapLevel::Kind kindOf(const nlohmann::json& record, int id) {
    if (const nlohmann::json* complete = ConvertHelper::find(record, "complete");
        complete && !complete->is_null())
        return MapLevel::Kind::Finished;
    return id <= Match3::user().level() ? MapLevel::Kind::Current : MapLevel::Kind::Disabled;
}

const Skin& skinOf(MapLevel::Kind kind) {
    switch (kind) {
        case MapLevel::Kind::Finished:
            return MapLevel::SKIN_MAP_LEVEL_FINISH;
        case MapLevel::Kind::Current:
            return MapLevel::SKIN_MAP_LEVEL_CURRENT;
        default:
            return MapLevel::SKIN_MAP_LEVEL_DISABLED;
    }
}

}  // namespace

std::optional<platform::Point> MapLevel::coordsOf(const nlohmann::json& record) {
    const nlohmann::json* coords = ConvertHelper::find(record, "coords_in_lobby");
    if (!coords || !coords->is_array() || coords->size() < 2) return std::nullopt;
    const nlohmann::json &x = (*coords)[0], &y = (*coords)[1];
    if (!x.is_number() || !y.is_number()) return std::nullopt;
    const double px = x.get<double>(), py = y.get<double>();
    // Far outside any map is as unusable as no place at all, and would not survive the scaling.
    constexpr double LIMIT = 1e6;
    // Checked while still double, before the narrowing to float and the later casts to int.
    if (!std::isfinite(px) || !std::isfinite(py) || std::abs(px) > LIMIT || std::abs(py) > LIMIT)
        return std::nullopt;
    return platform::Point{float(px), float(py)};
}

int MapLevel::idOf(const nlohmann::json& record) {
    return ConvertHelper::getAsInt(ConvertHelper::find(record, "id"));
}

int MapLevel::starsOf(const nlohmann::json& record) {
    const nlohmann::json* complete = ConvertHelper::find(record, "complete");
    if (!complete || complete->is_null()) return 0;
    const nlohmann::json* stars = ConvertHelper::find(*complete, "stars");
    const int n = stars ? ConvertHelper::getAsInt(stars, 1) : 1;
    // A recorded 0 becomes 1 and a 5 becomes 3, which also keeps the count a valid row of
    // STARS_COORDS.
    return std::clamp(n, 1, MAX_STARS);
}

MapLevel::MapLevel(std::shared_ptr<nlohmann::json> record)
    : BaseButton("", {}, std::nullopt), _record(std::move(record)) {
    const nlohmann::json& r = *_record;
    _id = idOf(r);
    _kind = kindOf(r, _id);
    // The base was built without a skin because the choice depends on the record. It must be set
    // before _upTexture is measured below.
    changeSkin(skinOf(_kind));
    setName("map_level_" + std::to_string(_id));

    const float scale = float(std::max(Dimansion::scaleMap(), 1.0));
    setScale(scale);
    _bgWidth = int(_upTexture.width() * scale);
    _bgHeight = int(_upTexture.height() * scale);
    const platform::Point at = coordsOf(r).value_or(platform::Point{0, 0});
    // The position follows the raw map scale, while the button never shrinks below its own size.
    // At a scale of 0.5, a place of (200, 300) becomes (100, 150) but the button stays full size.
    setPosition(float(int(at.x * Dimansion::scaleMap())), float(int(at.y * Dimansion::scaleMap())));

    createLabel(std::to_string(_id));
    // Centres the label box on the unscaled texture: a texture 80 wide gives (80 - 50) / 2 = 15.
    setLabelFormat({.x = float(int((_upTexture.width() - LABEL_WIDTH) / 2)),
                    .y = float(LABEL_TOP),
                    .width = float(Dimansion::propValue(LABEL_WIDTH)),
                    .height = float(Dimansion::propValue(LABEL_HEIGHT)),
                    .fontSize = float(Dimansion::propValue(LABEL_FONT_SIZE)),
                    .color = LABEL_COLOR,
                    .font = std::string(Fonts::CENTURY_BOLD_GLOW),
                    .autoScale = true,
                    .hAlign = platform::HAlign::Center,
                    .vAlign = platform::VAlign::Center});

    if (_kind == Kind::Disabled) setTouchable(false);
    if (_kind == Kind::Finished) updateStars();
    // Compares ids rather than kinds, so the player's level keeps its light even when already won,
    // and earlier unfinished levels get none.
    if (_id == Match3::user().level()) _light.addTo(*this, _upTexture.width() / 2, _upTexture.height() / 2);
}

void MapLevel::removeStars() {
    // The vector holds plain pointers to children of the button, so each star is disposed before
    // the list is emptied.
    for (platform::Image* star : _stars) star->dispose();
    _stars.clear();
}

void MapLevel::updateStars() {
    removeStars();
    const int count = starsOf(*_record);
    if (count == 0) return;
    for (int i = 0; i < count; ++i) {
        // The row is picked by the count and the entry by the star: the second of two stars takes
        // row 1, entry 1, which is (20, -20).
        const platform::Point at = STARS_COORDS[size_t(count - 1)][size_t(i)];
        auto star = Atlases::getImageFromTexture(STAR_TEXTURE);
        if (!star) break;
        star->setPosition(float(Dimansion::propValue(int(at.x))), float(Dimansion::propValue(int(at.y))));
        star->setTouchable(false);
        _stars.push_back(addChild(std::move(star)));
    }
}

void MapLevel::onCallback() {
    showLevelInfo();
}

void MapLevel::showLevelInfo() {
    // Without a map there is no drag to rule out, so the window opens.
    if (Map* map = Map::instance(); map && map->wasDragging()) return;
    LevelInfoWindow::show(_record);
}

void MapLevel::onDispose() {
    _light.stop();
    removeStars();
    BaseButton::onDispose();
}
