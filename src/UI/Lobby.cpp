/*
 * Builds the lobby's controls over the level map and lays them out from the screen size. The
 * constructor hands each child to the container, keeps a plain pointer to it and then runs
 * relocaleView and updateView, which can be called again later. A tap on Play Now goes through
 * onPlay, whose checks of lives, record and level must pass before the start is handed to the
 * loader animation. onDispose tears the children down, clears the pointers and frees the
 * single-instance slot for the next lobby.
 */
#include "UI/Lobby.h"

#include <algorithm>
#include <cmath>

#include "AppLog.h"
#include "Dimansion.h"
#include "Match3.h"
#include "UI/LevelStart.h"
#include "UI/Map.h"
#include "UI/elements/ChallengeLobbyButton.h"
#include "UI/elements/ChestButton.h"
#include "UI/elements/ComicsButton.h"
#include "UI/elements/PlayNowButton.h"
#include "UI/elements/ViralButton.h"
#include "UI/loaders/InGameLoaderAnimation.h"
#include "UI/panels/LobbyLifePanel.h"
#include "UI/panels/LobbyMoneyPanel.h"
#include "UI/panels/MapsPreviewPanel.h"
#include "UI/panels/SettingsPanel.h"
#include "UI/window/ComicsWindow.h"
#include "UI/window/HelpFriendsWindow.h"
#include "UI/window/NoLifesWindow.h"
#include "UI/window/SocialConnectWindow.h"
#include "helpers/WindowHelper.h"
#include "managers/Levels.h"
#include "managers/Sounds.h"
#include "net/social/SNConnection.h"
#include "netuser/User.h"
#include "platform/core/Error.h"

namespace {
// Gaps between the controls and from the edges, as shares of the short side.
constexpr float GAP = 0.02f;

// In pixels: with a short side of 720, PANELS gives 0.45 * 720 = 324 on a phone and 0.26 * 720 =
// 187.2 on a tablet.
float share(const Lobby::Share& s) {
    return (Dimansion::isTable() ? s.tablet : s.phone) * float(Dimansion::minSize());
}

// The scale that gives an object of this unscaled width the wanted width.
float scaleFor(float originWidth, float wanted) {
    // A width of 0 keeps scale 1 instead of dividing by zero; a width of 200 wanted at 300 gives
    // 1.5.
    return originWidth > 0 ? wanted / originWidth : 1;
}

// Cuts towards zero, so 21.6 becomes 21: controls are placed on whole pixels.
float whole(float v) {
    return float(int(v));
}
}  // namespace

Lobby::Lobby() {
    if (_instance) throw platform::Error(ERROR_SECOND_INSTANCE);
    _instance = this;
    setName("lobby");
    _map = addChild(std::make_unique<Map>());
    _money = addChild(std::make_unique<LobbyMoneyPanel>());
    _help = addChild(std::make_unique<ViralButton>([] { openFriendFeature(true); }));
    _help->setName("lobby_help");
    _lives = addChild(std::make_unique<LobbyLifePanel>());
    _settings = addChild(std::make_unique<SettingsPanel>());
    _chest = addChild(std::make_unique<ChestButton>());
    _chest->setName("lobby_chest");
    _comics = addChild(std::make_unique<ComicsButton>([] { WindowHelper::show<ComicsWindow>(); }));
    _comics->setName("lobby_comics");
    _challenges = addChild(std::make_unique<ChallengeLobbyButton>());
    _challenges->setName("lobby_challenges");
    _maps = addChild(std::make_unique<MapsPreviewPanel>());
    _play = addChild(makePlay());
    // Both calls use the child pointers without null checks, so they come after the last child is
    // added.
    relocaleView();
    updateView();
}

// The button takes its width at construction, so updateView calls this again when the wanted width
// changes. The caller still has to add the result to the lobby.
std::unique_ptr<PlayNowButton> Lobby::makePlay() {
    auto play = std::make_unique<PlayNowButton>([this] { onPlay(); }, share(PLAY_NOW));
    play->setName("lobby_play");
    return play;
}

// Without a social network the connect window is shown whatever help says; with one, a false help
// does nothing.
void Lobby::openFriendFeature(bool help) {
    if (SNConnection::isNO()) {
        WindowHelper::show<SocialConnectWindow>();
        return;
    }
    if (help) WindowHelper::show<HelpFriendsWindow>();
}

// Every failed check returns with the lobby still on show, so the player can tap again.
void Lobby::onPlay() {
    if (Match3::user().lifes() <= 0) {
        WindowHelper::show<NoLifesWindow>();
        return;
    }
    const int level = Match3::user().level();
    // Without its record the level cannot be built: nothing is sent, so no life is taken.
    auto record = Levels::getLevelsByID(level);
    if (!record) {
        AppLog::tr("[Lobby] play :: no record of level", level, "- the level is not started");
        return;
    }
    if (!LevelStart::playable(record, "[Lobby]")) return;
    // The lambda keeps its own copy of record, because it is handed to the loader animation and
    // may outlive this call.
    InGameLoaderAnimation::show(guard([record] { LevelStart::send(record); }));
}

void Lobby::updateView() {
    const float w = float(Dimansion::width()), h = float(Dimansion::height());
    // The gap follows the short side but the margin follows the width: a screen of 1080 by 1920
    // gives a gap of 21 and a margin of 54.
    const float s = float(Dimansion::minSize()), gap = whole(GAP * s), side = whole(SIDE_MARGIN * w);
    _map->updateView();

    // Taken from the unscaled width, so a repeated call does not build on the scale set by the
    // previous one.
    const float panels = scaleFor(_money->originWidth(), share(PANELS));
    _money->setScale(panels);
    _money->setPosition(side, gap);
    _lives->setScale(panels);
    // Right-aligned controls need their final width, so the scale is set before the position here
    // and in the rows below.
    _lives->setPosition(whole(w - side - _lives->width()), gap);
    _settings->setScale(panels);
    _settings->setPosition(0, whole(h - _settings->normalHeight() - 2));

    // The chest's whole width, its badge included, as for the coins tab.
    const float round = scaleFor(_chest->bounds(_chest).width, share(ROUND_BUTTONS));
    // The rows start under the scaled coins tab, so the tabs must be laid out first.
    float top = whole(_money->y() + _money->height() + gap);
    for (auto [left, right] : {std::pair<BaseButton*, BaseButton*>{_chest, _help}, {_comics, _challenges}}) {
        left->setScale(round);
        right->setScale(round);
        left->setPosition(side, top);
        right->setPosition(whole(w - side - right->width()), top);
        // The taller of the two buttons decides where the next row starts, so neither overlaps it.
        top = whole(top + std::max(left->height(), right->height()) + gap);
    }

    _maps->setScale(scaleFor(_maps->button()->width(), share(MAPS)));
    // The button's width and height are measured inside the panel, so the panel's scale is
    // multiplied in to get their size on screen.
    _maps->setPosition(whole(w - gap - _maps->button()->width() * _maps->scaleX()),
                       whole(h - gap - _maps->button()->height() * _maps->scaleY()));
    // The list rises no higher than the tabs' lower edge: on a wide screen it would cover the lives.
    _maps->setListTop(whole(_lives->y() + _lives->height() + gap));

    // Half a pixel of tolerance spares needless rebuilding. On a phone, a short side going from
    // 720 to 722 wants 144.4 instead of 144 and keeps the button; going to 1080 wants 216 and
    // replaces it.
    if (std::abs(_play->upTexture().width() * _play->baseScale() - share(PLAY_NOW)) > 0.5f) {
        // The pulse runs around the scale of the old width: a new button pulses around the new one.
        const int at = childIndex(_play);
        // The index is read before the old button goes, so the new one takes over its layer.
        _play->destroyButton();
        _play = addChildAt(makePlay(), at);
    }
    // Placed by its middle, around which it breathes.
    const float playHeight = _play->upTexture().height() * _play->baseScale();
    _play->setPosition(whole(w / 2), whole(h - gap - playHeight / 2));
}

void Lobby::relocaleView() {
    _challenges->relocaleView();
    _maps->relocaleView();
}

void Lobby::onDispose() {
    Sounds::stopMusic();
    // _settings has no destroy call of its own here; as a child it is left to the container's
    // disposal at the end.
    for (BaseButton* b : std::initializer_list<BaseButton*>{_help, _chest, _comics, _challenges, _play})
        if (b) b->destroyButton();
    if (_money) _money->destroyPanel();
    if (_lives) _lives->destroyPanel();
    if (_maps) _maps->destroyPanel();
    if (_map) _map->destroyMap();
    _map = nullptr;
    _money = nullptr;
    _help = nullptr;
    _lives = nullptr;
    _settings = nullptr;
    _chest = nullptr;
    _comics = nullptr;
    _challenges = nullptr;
    _maps = nullptr;
    _play = nullptr;
    // Done here and not left to the destructor, since MainView disposes the old screen before
    // creating the next, and a new Lobby throws while this is set.
    if (_instance == this) _instance = nullptr;
    DisplayObjectContainer::onDispose();
}
