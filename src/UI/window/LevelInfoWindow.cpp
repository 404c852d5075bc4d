/*
 * Shows a level's card and starts the level from it. The static show decides whether the card, the
 * no-lives window or nothing opens; init then builds the content from the shared level record and
 * adds the friends panel. Pressing play runs a chain: the record is checked, the loader covers the
 * screen, the start request is sent, and the answer either closes the card or gives the button
 * back. The record is read through lookups that allow for absent fields, so a level never
 * completed still gets a card.
 */
#include "UI/window/LevelInfoWindow.h"

#include <algorithm>

#include "AppLog.h"
#include "Dimansion.h"
#include "Match3.h"
#include "UI/LevelStart.h"
#include "UI/MainView.h"
#include "UI/elements/ImageContainer.h"
#include "UI/elements/LevelWindowTitle.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/TaskPanelItem.h"
#include "UI/loaders/InGameLoaderAnimation.h"
#include "UI/panels/TasksPanel.h"
#include "UI/window/ActionWindow.h"
#include "UI/window/NoLifesWindow.h"
#include "helpers/WindowHelper.h"
#include "managers/Atlases.h"
#include "managers/Fonts.h"
#include "managers/Language.h"
#include "netuser/User.h"
#include "platform/display/Image.h"
#include "utils/ConvertHelper.h"
#include "utils/StringHelper.h"

namespace {
constexpr int TITLE_Y = 14;
constexpr int AVATAR_X = 8, AVATAR_Y = 60;
constexpr int TASKS_Y = 250;
constexpr int SCORE_Y = 455, SCORE_WIDTH = 440, SCORE_HEIGHT = 40, SCORE_SIZE = 24;
constexpr uint32_t SCORE_COLOR = 0x7A3A08;
constexpr int PLAY_Y = 530;
// The card's one action: its label fills the button instead of the small standard one, which on a
// wide screen's smaller card was hard to read.
constexpr int PLAY_LABEL_SIZE = 30;

int levelId(const nlohmann::json& level) {
    return ConvertHelper::getAsInt(ConvertHelper::find(level, "id"));
}
}  // namespace

void LevelInfoWindow::show(std::shared_ptr<nlohmann::json> levelData, bool afterComplete) {
    // Lives are checked before the screen and the record, so a player without any gets the
    // no-lives window even when the card itself could not open. `afterComplete` is passed on
    // either way.
    if (Match3::user().lifes() <= 0) {
        WindowHelper::show<NoLifesWindow>({{"afterComplete", afterComplete}});
        return;
    }
    const MainView* view = MainView::instance();
    if (!view || !view->isScreenLobby() || !levelData) return;
    WindowHelper::show<LevelInfoWindow>(
        {{"levelData", std::move(levelData)}, {"afterComplete", afterComplete}});
}

bool LevelInfoWindow::holdsChest(const nlohmann::json& level) {
    const nlohmann::json* prizes = ConvertHelper::find(level, "random_chest");
    // An absent, null or empty prize list all count as no prizes. The award must be there too,
    // with either of the two target type fields: prizes and an award without a type give false.
    const bool hasPrizes = prizes && !prizes->is_null() && !prizes->empty();
    return hasPrizes && ConvertHelper::find(level, "secondary_target_award") &&
           (ConvertHelper::find(level, "secondary_target_type_main") ||
            ConvertHelper::find(level, "secondary_target_type"));
}

int LevelInfoWindow::earnedStars(const nlohmann::json& level) {
    const nlohmann::json* complete = ConvertHelper::find(level, "complete");
    // A record without `complete` has 0 stars. A count of 5 is held to 3 and -1 to 0.
    const int stars = complete ? ConvertHelper::getAsInt(ConvertHelper::find(*complete, "stars")) : 0;
    // The count comes from the server: one outside the three places must not reach past them.
    return std::clamp(stars, 0, int(STARS_COORDS.size()));
}

std::shared_ptr<nlohmann::json> LevelInfoWindow::levelData() const {
    const auto* record = params().get<std::shared_ptr<nlohmann::json>>("levelData");
    // Null when the window was opened without a record; onPlay then does nothing.
    return record ? *record : nullptr;
}

void LevelInfoWindow::init(WindowParams params) {
    build();
    std::shared_ptr<nlohmann::json> level;
    // The record is taken from the argument, since the base init receives the params only at the
    // end, after the content is built.
    if (const auto* given = params.get<std::shared_ptr<nlohmann::json>>("levelData")) level = *given;
    // An empty object stands in for a missing record, because the builders below dereference the
    // pointer.
    if (!level) level = std::make_shared<nlohmann::json>(nlohmann::json::object());
    buildContent(level);
    addFriendsPanel(level);
    BaseWindow::init(std::move(params));
}

void LevelInfoWindow::buildContent(const std::shared_ptr<nlohmann::json>& level) {
    auto title = std::make_unique<LevelWindowTitle>(Language::getString("level") + " " +
                                                    std::to_string(levelId(*level)));
    title->setName("level_info_title");
    _title = addWndChildCenter(std::move(title), TITLE_Y);

    // If the texture yields no image, the card is built without the avatar.
    if (auto avatar = Atlases::getImageFromTexture(AVATAR))
        addWndChild(std::move(avatar), AVATAR_X, AVATAR_Y);
    addStars(*level);

    const bool chest = holdsChest(*level);
    auto chestView = std::make_unique<ImageContainer>(
        Atlases::getImageFromTexture(chest ? CHEST : NO_CHEST),
        Language::getString(chest ? "destroy_chest_to_get_bonus" : "chest_destroyed"));
    chestView->setName("level_info_chest");
    _chest = addWndChild(std::move(chestView), CHEST_COORDS_X, CHEST_COORDS_Y);

    _tasksPanel = addWndChildCenter(
        std::make_unique<TasksPanel>(level, TasksPanel::itemClass<TaskPanelItem>(), true), TASKS_Y);

    const nlohmann::json* complete = ConvertHelper::find(*level, "complete");
    // A level not yet completed shows a best score of 0.
    const int best = complete ? ConvertHelper::getAsInt(ConvertHelper::find(*complete, "score")) : 0;
    auto score = std::make_unique<ProportionTextField>(
        SCORE_WIDTH, SCORE_HEIGHT, Language::getString("best_score") + ": " + std::to_string(best),
        Fonts::BOOKMAN_FONT, SCORE_SIZE, SCORE_COLOR, true);
    score->setAutoScale(true);
    score->setName("level_info_best_score");
    _bestScore = addWndChildCenter(std::move(score), SCORE_Y);

    _play = addWndChildCenter(std::make_unique<BaseButton>(
                                  Language::getString("play"), [this] { onPlay(); }, BaseButton::SKIN_DEFAULT,
                                  "", "ClickStartGame"),
                              PLAY_Y);
    _play->setName("level_info_play");
    _play->setLabelFormat({.fontSize = float(Dimansion::propValue(PLAY_LABEL_SIZE)), .wordWrap = false});
}

void LevelInfoWindow::addStars(const nlohmann::json& level) {
    const auto targets = ConvertHelper::getAsArrayInt(ConvertHelper::find(level, "score_targets"));
    // Without score targets no star is drawn at all, and the list of stars stays empty.
    if (!targets) return;
    const int earned = earnedStars(level);
    for (int i = 0; i < int(STARS_COORDS.size()); ++i) {
        const bool done = i < earned;
        // A target list shorter than the three places counts as 0 for the rest. With targets 100
        // and 200 and one star earned, the first star reads as scored, the second asks for 200 and
        // the third for 0.
        const int need = i < int(targets->size()) ? (*targets)[size_t(i)] : 0;
        auto star = std::make_unique<ImageContainer>(
            Atlases::getImageFromTexture(done ? STAR_EARNED : STAR_NEEDED),
            done ? Language::getString("already_scored")
                 : StringHelper::substitute(Language::getString("score_N_points"), need));
        star->setName("level_info_star_" + std::to_string(i + 1));
        star->setScale(STARS_COORDS[size_t(i)].scale);
        _stars.push_back(addWndChild(std::move(star), STARS_COORDS[size_t(i)].x, STARS_COORDS[size_t(i)].y));
    }
}

void LevelInfoWindow::onPlay() {
    const auto record = levelData();
    if (!record || !_play) return;
    if (!LevelStart::playable(record, "[LevelInfoWindow]")) return;
    // Switched off before the loader starts, so that a second tap cannot send another start while
    // the first is under way. Only the failure branch switches it on again, as success closes the
    // card.
    _play->setTouchable(false);
    // The request is sent from the loader's callback, not at once. The lambda holds its own share
    // of the record, which keeps it alive until then.
    InGameLoaderAnimation::show(guard([this, record] {
        // The transition loader already blocks the screen: no loader of the client's own.
        LevelStart::send(record, guard([this] { onClose(); }), guard([this] {
                             AppLog::tr("[LevelInfoWindow] level/start :: failed");
                             InGameLoaderAnimation::hide();
                             if (_play) _play->setTouchable(true);
                         }));
    }));
}

void LevelInfoWindow::handleCloseClick() {
    // Read before the base call, which may close the window and end its params. The check for a
    // further action comes after the close, and only for a card opened at the end of a win.
    const bool afterComplete = params().value<bool>("afterComplete");
    BaseWindowWithFriends::handleCloseClick();
    if (afterComplete) ActionWindow::checkAction();
}

void LevelInfoWindow::onDispose() {
    // These point to children the window does not own through them, so they are cleared before the
    // base disposal. The failure branch in onPlay tests `_play` for this reason.
    _title = nullptr;
    _stars.clear();
    _chest = nullptr;
    _tasksPanel = nullptr;
    _bestScore = nullptr;
    _play = nullptr;
    BaseWindowWithFriends::onDispose();
}
