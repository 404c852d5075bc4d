/*
 * Draws the score on a strip, a clipped bar with star marks and a chest badge, driven by the base
 * panel's hooks. A new score slides the fill inside its clip and swaps the marks it reaches.
 * updateView places it all for a flat or an upright plate, and a new chest count plays a bounce
 * with a flash. Layout and teardown take the running tweens off the chest first, because these
 * keep writing its scale.
 */
#include "logicGame/view/panels/GameScorePanelMobile.h"

#include <climits>
#include <cmath>
#include <numbers>

#include "UI/elements/ImageContainer.h"
#include "UI/elements/ProportionTextField.h"
#include "logicGame/data/helpers/ChestHelper.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "logicGame/view/ILevelHost.h"
#include "logicGame/view/elements/SpeckCounter.h"
#include "managers/Atlases.h"
#include "managers/Language.h"
#include "platform/display/Image.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/Transitions.h"
#include "platform/tween/Tween.h"
#include "platform/ui/ThreeSliceImage.h"
#include "utils/StringHelper.h"

namespace {
constexpr const char* PLATE = "game_panel_main_bg_center";
constexpr const char* BAR_BG = "progress_bar_bg";
constexpr const char* BAR_FILL = "progress_bar_fill";
constexpr const char* STAR_EMPTY = "small_star_empty_icon";
constexpr const char* STAR_FILL = "small_star_fill_icon";
constexpr const char* CHEST_OPEN = "finish_lv_star_chest";
constexpr const char* CHEST_PLAIN = "start_lv_star_chest";
constexpr const char* FLASH = "flash_star";
constexpr float STRIP_ENDS = 20;
constexpr float HALF_PI = std::numbers::pi_v<float> / 2;
// The flash's turn and fade on every frame of the bounce.
constexpr float FLASH_TURN = 0.04f;
// At this step 20 updates bring the alpha from 0 to 1, however long they take.
constexpr float FLASH_FADE = 0.05f;

// A picture named after its texture, so that what a badge shows can be told.
std::unique_ptr<platform::Image> picture(const char* name) {
    // A null image is passed on, so code that measures a badge checks image() first.
    auto image = Atlases::getImageFromTexture(name);
    if (image) image->setName(name);
    return image;
}

// Looked up at each use rather than stored, since there may be no level clock by then.
platform::Juggler* levelJuggler() {
    if (platform::Juggler* level = ILevelHost::currentClock()) return level;
    return platform::Juggler::global();
}

// Chests count only when the record has the chest and award keys, either form of the target type
// key, and a chest list that is not empty.
bool hasChestKeys(const LevelInfoData& level) {
    const auto& record = *level.levelInfoObj();
    const bool keys =
        record.contains("random_chest") && record.contains("secondary_target_award") &&
        (record.contains("secondary_target_type_main") || record.contains("secondary_target_type"));
    const nlohmann::json* chests = level.randomChest();
    return keys && chests && !chests->empty();
}
}  // namespace

GameScorePanelMobile::GameScorePanelMobile(const LevelInfoData& level) : GameScorePanel(level) {
    _chests = hasChestKeys(level);
    if (_scoreField) _scoreField->setHAlign(platform::HAlign::Center);

    const platform::Texture plate = Atlases::getTexture(PLATE);
    if (plate.valid()) {
        // Only the top STRIP_HEIGHT of the plate's texture is used. The middle slice is what lies
        // between the two ends, held at zero for a texture narrower than 40.
        const platform::Texture top = platform::Texture::sub(
            plate, {0, 0, float(plate.width()), std::min(STRIP_HEIGHT, float(plate.height()))});
        // Index 0 puts the strip behind the score field, which the base constructor has already
        // added.
        _strip = addChildAt(std::make_unique<platform::ThreeSliceImage>(
                                top, STRIP_ENDS, std::max(0.f, top.width() - 2 * STRIP_ENDS)),
                            0);
    }

    auto progress = std::make_unique<platform::DisplayObjectContainer>();
    progress->setName("score_progress");
    if (auto bg = Atlases::getImageFromTexture(BAR_BG)) {
        bg->setWidth(BAR_LENGTH);
        bg->setHeight(BAR_HEIGHT);
        progress->addChild(std::move(bg));
    }
    // The fill keeps its full length and slides inside this clip instead of being stretched: at x
    // = -BAR_LENGTH it is hidden, at 0 the bar is full.
    auto clip = std::make_unique<platform::DisplayObjectContainer>();
    clip->setClipRect(platform::Rect{0, 0, BAR_LENGTH, BAR_HEIGHT});
    if (auto fill = Atlases::getImageFromTexture(BAR_FILL)) {
        fill->setWidth(BAR_LENGTH);
        fill->setHeight(BAR_HEIGHT);
        _fill = clip->addChild(std::move(fill));
    }
    _fillClip = progress->addChild(std::move(clip));
    for (int k = 0; k < STARS; ++k) {
        // A threshold the record lacks has no mark: it can never be reached.
        if (thresholds()[size_t(k)] == INT_MAX) continue;
        auto mark = std::make_unique<ImageContainer>(picture(STAR_EMPTY), markHint(k));
        mark->setName("score_star_" + std::to_string(k + 1));
        // Added after the clip, so the stars are drawn over the fill.
        _marks[size_t(k)] = progress->addChild(std::move(mark));
    }
    _progress = addChild(std::move(progress));

    auto chest = std::make_unique<ImageContainer>(picture(_chests ? CHEST_OPEN : CHEST_PLAIN), chestHint());
    chest->setName("score_chest");
    // With the pivot in the middle the bounce scales the chest about its centre, and its position
    // means that centre.
    if (platform::Image* image = chest->image()) chest->setPivot(image->width() / 2, image->height() / 2);
    chest->setScale(_chestScale);
    _chest = addChild(std::move(chest));
    if (_chests) {
        _counter = addChild(std::make_unique<SpeckCounter>());
        _counter->setName("score_chest_counter");
        _counter->setCount(ChestHelper::chestCounter());
    }
    placeCounter();
    // The fill was created at x = 0, a full bar; this moves it to where score 0 belongs.
    updateProgress();
}

// Each stretch between two marks is filled in proportion to its own thresholds, so uneven
// thresholds still meet evenly drawn or uneven marks. With 1000, 3000 and 6000, a score of 2000
// passes the first, then gives (2000 - 1000) * 100 / 2000 = 50 percent, halfway between MARKS[1]
// and MARKS[2]. The percent is whole, so the bar moves in hundredths of a stretch.
float GameScorePanelMobile::fillEdge(int score, const std::array<int, STARS>& thresholds) {
    // Wide integers, because a difference above about 21 million times 100 would overflow an int,
    // and an absent threshold is INT_MAX.
    long long low = 0;
    for (size_t k = 0; k < thresholds.size(); ++k) {
        const long long high = thresholds[k];
        if (score < high) {
            // score >= low here, so the span is never empty.
            const long long percent = (score - low) * 100 / (high - low);
            return MARKS[k] + (MARKS[k + 1] - MARKS[k]) * float(percent) / 100;
        }
        // The maximum keeps low from falling when a threshold is smaller than the one before it.
        low = std::max(low, high);
    }
    return FULL;
}

void GameScorePanelMobile::updateProgress() {
    // Puts the fill's right end at the edge: an edge of 60 means x = 60 - BAR_LENGTH.
    if (_fill) _fill->setX(fillEdge(score(), thresholds()) - BAR_LENGTH);
}

void GameScorePanelMobile::fillStar(int index) {
    if (index < 0 || index >= STARS) return;
    if (ImageContainer* mark = _marks[size_t(index)]) mark->update(picture(STAR_FILL));
}

std::string GameScorePanelMobile::markHint(int index) const {
    return StringHelper::substitute(Language::getString("N_score_to_get"), thresholds()[size_t(index)]);
}

std::string GameScorePanelMobile::chestHint() const {
    return Language::getString(_chests ? "destroy_chest_to_get_bonus" : "chest_destroyed");
}

float GameScorePanelMobile::progressHeight() const {
    return _progress ? _progress->height() : 0;
}

void GameScorePanelMobile::updateView(const platform::Rect& plate, float scale, bool upright, float top) {
    // A running bounce aims at the old chest scale and would overwrite the one set below.
    stopHelpAnimation();
    setPosition(plate.x, plate.y);
    setScale(scale);
    // The plate's across size in design pixels, read back from what the side panel laid out.
    const float across = (upright ? plate.width : plate.height) / (scale > 0 ? scale : 1);
    // Fitted by width: a picture twice as wide as CHEST_SIZE gets 0.5, which is also used when
    // there is no picture.
    const float chestFit = _chest && _chest->image() ? CHEST_SIZE / _chest->image()->width() : 0.5f;
    _chestScale = chestFit;
    if (upright) {
        const float stripY = top + 120;
        if (_strip) {
            _strip->setSize(across - 10, STRIP_HEIGHT);
            _strip->setPosition(5, stripY);
        }
        if (_scoreField) {
            // Back to 1 before measuring, because width() includes the scale and a repeated layout
            // would start from the shrunken width. Across 150 with a field 160 wide gives 140 /
            // 160 = 0.875.
            _scoreField->setScale(1);
            _scoreField->setScale(std::min(1.f, (across - 10) / _scoreField->width()));
            _scoreField->setPosition((across - _scoreField->width()) / 2, stripY);
        }
        // The bar stands up beside the chest and fills from below.
        if (_progress) {
            _progress->setRotation(-HALF_PI);
            // Turned by a quarter, the bar runs upwards from its position, so it is placed by its
            // lower end, hence the added BAR_LENGTH.
            _progress->setPosition(22, stripY + STRIP_HEIGHT + 15 + BAR_LENGTH);
        }
        // The opposite turn cancels the bar's own, so the stars stay upright on the screen.
        for (ImageContainer* mark : _marks)
            if (mark) mark->setRotation(HALF_PI);
        if (_chest)
            _chest->setPosition(across - 12 - CHEST_SIZE / 2, stripY + STRIP_HEIGHT + 15 + BAR_LENGTH / 2);
    } else {
        const float left = 135;
        const float stripY = top + (across - STRIP_HEIGHT - BAR_HEIGHT - 12) / 2;
        if (_strip) {
            _strip->setSize(BAR_LENGTH + 10, STRIP_HEIGHT);
            _strip->setPosition(left, stripY);
        }
        // Undoes the shrinking that an upright layout may have left.
        if (_scoreField) _scoreField->setScale(1);
        if (_scoreField)
            _scoreField->setPosition(left + (BAR_LENGTH + 10 - _scoreField->width()) / 2, stripY);
        if (_progress) {
            _progress->setRotation(0);
            _progress->setPosition(left + 5, stripY + STRIP_HEIGHT + 12);
        }
        for (ImageContainer* mark : _marks)
            if (mark) mark->setRotation(0);
        if (_chest) _chest->setPosition(left + BAR_LENGTH + 10 + 12 + CHEST_SIZE / 2, across / 2 + top);
    }
    for (size_t k = 0; k < _marks.size(); ++k) {
        ImageContainer* mark = _marks[k];
        if (!mark || !mark->image()) continue;
        const float w = mark->image()->width(), h = mark->image()->height();
        // Taken from the picture the mark holds now, so the star is centred on its point whichever
        // way it is turned.
        mark->setPivot(w / 2, h / 2);
        // MARKS[0] is where the first stretch begins, so star k stands at the end of stretch k.
        mark->setPosition(MARKS[k + 1], BAR_HEIGHT / 2);
    }
    if (_chest) _chest->setScale(_chestScale);
    placeCounter();
}

void GameScorePanelMobile::placeCounter() {
    if (!_counter || !_chest) return;
    // Follows the chest's scale and position, so it has to run after the chest is placed.
    _counter->setScale(_chestScale * COUNTER_FACTOR);
    _counter->setPosition(_chest->x() + CHEST_SIZE * 0.35f, _chest->y() + CHEST_SIZE * 0.25f);
}

std::optional<platform::Point> GameScorePanelMobile::getChestCoords() {
    if (!_chest) return std::nullopt;
    // The chest's pivot is its middle, so this is its centre in global coordinates.
    return localToGlobal({_chest->x(), _chest->y()});
}

void GameScorePanelMobile::updateChestCount() {
    if (!_counter) return;
    const int count = ChestHelper::chestCounter();
    _counter->setCount(count);
    // A count of zero is shown without a bounce.
    if (count > 0) animateChest();
}

void GameScorePanelMobile::animateChest() {
    platform::Juggler* juggler = levelJuggler();
    if (!_chest || !juggler) return;
    // Ends a bounce still in progress and its flash, so that the new one starts from the resting
    // scale.
    stopHelpAnimation();
    if (auto flash = Atlases::getImageFromTexture(FLASH)) {
        flash->setPivot(flash->width() / 2, flash->height() / 2);
        flash->setPosition(_chest->x(), _chest->y());
        flash->setAlpha(0);
        flash->setBlendMode(platform::BlendMode::Add);
        flash->setTouchable(false);
        flash->setName("score_chest_flash");
        // Behind the counter, over the chest.
        _flash = addChildAt(std::move(flash), _counter ? childIndex(_counter) : numChildren());
    }
    // Copied into the callback, so that the second half returns to the scale the first half
    // started from.
    const float scale = _chestScale;
    _bounce = juggler->tween(_chest, BOUNCE_SECONDS, platform::Transitions::easeInBounce);
    // Shrinks to a quarter, such as 0.5 to 0.125; the tween started on completion grows it back.
    _bounce->scaleTo(scale / 4);
    _bounce->onUpdate = guard([this] {
        if (!_flash) return;
        _flash->setRotation(_flash->rotation() + FLASH_TURN);
        _flash->setAlpha(_flash->alpha() + FLASH_FADE);
    });
    _bounce->onComplete = guard([this, scale] {
        // The clock and the chest are checked again, as either may have gone during the first
        // half; without them the animation is simply ended.
        platform::Juggler* back = levelJuggler();
        if (!back || !_chest) return stopHelpAnimation();
        _bounce = back->tween(_chest, BOUNCE_SECONDS, platform::Transitions::easeOutBounce);
        _bounce->scaleTo(scale);
        _bounce->onUpdate = guard([this] {
            if (!_flash) return;
            _flash->setRotation(_flash->rotation() + FLASH_TURN);
            _flash->setAlpha(_flash->alpha() - FLASH_FADE);
        });
        _bounce->onComplete = guard([this] { stopHelpAnimation(); });
    });
}

void GameScorePanelMobile::stopHelpAnimation() {
    if (_chest) {
        // Tweens go first, so that none can change the scale restored on the next line.
        if (platform::Juggler* juggler = levelJuggler()) juggler->removeTweens(_chest);
        _chest->setScale(_chestScale);
    }
    _bounce.reset();
    if (_flash) _flash->dispose();
    // The update callbacks test this pointer, so it must not outlive the disposed flash.
    _flash = nullptr;
}

void GameScorePanelMobile::relocaleView() {
    // Only marks not yet filled get the hint anew: with one star reached, those at k = 1 and 2.
    for (int k = 0; k < STARS; ++k)
        if (ImageContainer* mark = _marks[size_t(k)]; mark && k >= stars()) mark->hint = markHint(k);
    if (_chest) _chest->hint = chestHint();
}

void GameScorePanelMobile::destroyPanel() {
    // Has to come before the base call, whose disposal clears the chest and flash pointers this
    // needs.
    stopHelpAnimation();
    GameScorePanel::destroyPanel();
}

void GameScorePanelMobile::onDispose() {
    // The juggler must let go of the chest before it is disposed with the panel; its scale no
    // longer matters here.
    if (_chest)
        if (platform::Juggler* juggler = levelJuggler()) juggler->removeTweens(_chest);
    _bounce.reset();
    _strip = nullptr;
    _progress = nullptr;
    _fillClip = nullptr;
    _fill = nullptr;
    _marks = {};
    _chest = nullptr;
    _counter = nullptr;
    _flash = nullptr;
    GameScorePanel::onDispose();
}
