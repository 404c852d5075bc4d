/*
 * Lists the challenges sent to the player in a scroll pane and starts the level of the one chosen.
 * The first opening of the tab adds the description and then the rows; a later refresh replaces
 * only the pane and its rows. A tap on a row's button leads through the level lookup and a loader
 * to the server call, whose answer opens the level and hides the window. That last stretch works
 * from copied values and global instances, not from this panel.
 */
#include "UI/panels/challengepanels/ActiveChallengesPanel.h"

#include "AppLog.h"
#include "UI/MainView.h"
#include "UI/elements/ActiveChallengeItem.h"
#include "UI/elements/BaseButton.h"
#include "UI/elements/ChallengeParts.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/VScrollPanel.h"
#include "UI/loaders/InGameLoaderAnimation.h"
#include "UI/window/ChallengesWindow.h"
#include "helpers/WindowHelper.h"
#include "managers/Challenges.h"
#include "managers/Friends.h"
#include "managers/Language.h"
#include "managers/Levels.h"
#include "net/ServerCommands.h"
#include "utils/ConvertHelper.h"

namespace {
constexpr const char* CMD_START = "challenge/start";
constexpr int DESCRIPTION_WIDTH = 640, DESCRIPTION_HEIGHT = 56, DESCRIPTION_SIZE = 20;
// The description takes the top 56 px, which leaves a gap of 10 before the list.
constexpr int LIST_Y = 66;
constexpr int ROW_GAP = 8;
constexpr int TRACK_ROOM = 30;  // the scroll handle beside the rows

// The level record of a challenge, or none (logged) when the level list lacks it.
std::shared_ptr<nlohmann::json> recordOf(const nlohmann::json& challenge) {
    const int level = ConvertHelper::getAsInt(ConvertHelper::find(challenge, "level_id"));
    auto record = Levels::getLevelsByID(level);
    if (!record)
        AppLog::tr("[ActiveChallengesPanel] play :: no record of level", level,
                   "- the challenge is not started");
    return record;
}
}  // namespace

std::string ActiveChallengesPanel::getTitle() const {
    return Language::getString("title_active_challenges");
}

void ActiveChallengesPanel::initTab() {
    if (_inited) return;
    _inited = true;
    auto description = ChallengeParts::line(DESCRIPTION_WIDTH, DESCRIPTION_HEIGHT,
                                            Language::getString("acp_description_1"), DESCRIPTION_SIZE);
    description->setWordWrap(true);
    description->setName("acp_description");
    description->setPosition(float(itemsDist + (ROW_WIDTH - DESCRIPTION_WIDTH) / 2), 0);
    _description = addChild(std::move(description));
    updateChallenges();
}

void ActiveChallengesPanel::updateChallenges() {
    // The pointers go first, as the rows they point to belong to the pane destroyed next.
    _items.clear();
    if (_scroll) _scroll->destroyScrollPane();
    auto column = std::make_unique<platform::DisplayObjectContainer>();
    float y = 0;
    for (const auto& challenge : Challenges::challengesToMe()) {
        auto sender = Friends::findUserByInternalId(Friends::idOf(challenge, "user_id"));
        // A skipped challenge leaves no gap, because y advances only after a row is made.
        if (!sender) continue;
        auto item = std::make_unique<ActiveChallengeItem>(challenge, std::move(sender),
                                                          guard([this](ActiveChallengeItem& i) { play(i); }));
        item->setY(y);
        y += item->height() + ROW_GAP;
        _items.push_back(column->addChild(std::move(item)));
    }
    auto scroll = std::make_unique<VScrollPanel>();
    scroll->init(std::move(column), ROW_WIDTH + TRACK_ROOM, LIST_HEIGHT);
    // The pane is 30 px wider than a row, so it starts 15 px further left to stay centred on the
    // row area.
    scroll->setPosition(float(itemsDist - TRACK_ROOM / 2), float(LIST_Y));
    _scroll = addChild(std::move(scroll));
}

void ActiveChallengesPanel::play(ActiveChallengeItem& item) {
    // A release that ends a scroll drag must not count as a press on the button under it.
    if (_scroll && _scroll->wasDragging()) return;
    auto record = recordOf(item.challenge());
    if (!record) return;
    // Blocks a second press while the first is on its way, which would send the start command
    // twice.
    if (BaseButton* button = item.playButton()) button->setTouchable(false);
    // Both values are copied out because the row may be gone when the loader or the server calls
    // back. The id stays JSON, so it goes back as the number or string it came as; a missing one
    // is sent as null.
    const nlohmann::json id = item.challenge().value("id", nlohmann::json());
    const int level = ConvertHelper::getAsInt(ConvertHelper::find(item.challenge(), "level_id"));
    // Once started, the play goes on whatever becomes of this panel: the server has counted the try.
    InGameLoaderAnimation::show([id, level] {
        ServerCommands::call(
            CMD_START, {{"id", id}},
            [level](const nlohmann::json&) {
                // Set before the record is looked up again, so the try counts as used even if the
                // level can't be opened.
                Challenges::setCanTry(false);
                // The list may have been reloaded in the meantime; the level must still be there.
                auto record = Levels::getLevelsByID(level);
                if (!record) {
                    AppLog::tr("[ActiveChallengesPanel] challenge/start :: level", level,
                               "is gone, not started");
                    InGameLoaderAnimation::hide();
                    return;
                }
                if (MainView* view = MainView::instance()) view->startUserLevel(record, 0, true);
                if (ChallengesWindow* w = ChallengesWindow::instance()) WindowHelper::hide(w);
            },
            {}, false);
    });
}

void ActiveChallengesPanel::onDispose() {
    // These point to children of this panel and must not outlive them.
    _items.clear();
    _description = nullptr;
    _scroll = nullptr;
    BaseWindowTab::onDispose();
}
