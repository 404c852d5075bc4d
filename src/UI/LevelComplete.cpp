/*
 * Plays the steps after a win as a chain of callbacks: each step opens a window or moves the map
 * and hands over the next step to run when that is done. Where a window does not open, the next
 * step is called directly, so the chain does not stall. _run carries the win's data from step to
 * step, and _generation, captured by step(), silences callbacks of a sequence that start() or
 * reset() has replaced. The steps that act on the lobby first check that it is still current and
 * otherwise finish through end().
 */
#include "UI/LevelComplete.h"

#include "AppLog.h"
#include "Match3.h"
#include "UI/ComicsSlides.h"
#include "UI/Lobby.h"
#include "UI/MainView.h"
#include "UI/Map.h"
#include "UI/window/ChallengeResult.h"
#include "UI/window/FriendPassedWindow.h"
#include "UI/window/LevelInfoWindow.h"
#include "UI/window/NewChapterWindow.h"
#include "UI/window/ScoreBeatenWindow.h"
#include "UI/window/WinPopupWindow.h"
#include "helpers/WindowHelper.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "managers/Episodes.h"
#include "managers/Friends.h"
#include "managers/Levels.h"
#include "net/Connection.h"
#include "net/ConnectionShell.h"
#include "netuser/User.h"

namespace {

// The one change of episode a win makes by itself: from the last level of the first episode to the
// first of the second. Later episodes open through the new-chapter window.
bool entersSecondEpisode(int before, int now) {
    const auto first = Episodes::getEpisodeById(1), second = Episodes::getEpisodeById(2);
    // The unset previous level, -1, fails the first test. With episodes of levels 1 to 20 and 21
    // to 40, only a change from 20 to 21 passes; replaying level 20 with the player already on 21
    // gives 21 and 21 and does not.
    return before > 0 && first && second && before == first->max && now == second->min;
}

}  // namespace

LevelComplete::Run LevelComplete::_run;

bool LevelComplete::lobbyCurrent() {
    const MainView* view = MainView::instance();
    return view && view->isScreenLobby() && Lobby::instance();
}

void LevelComplete::setLobbyTouchable(bool touchable) {
    if (Lobby* lobby = Lobby::instance()) lobby->setTouchable(touchable);
}

// Cancels the delayed call and lets go of the level and its record. _generation and _prevUserLevel
// stay: start() relies on the previous level outliving the end() it calls, since moveOnMap reads
// it later.
void LevelComplete::end() {
    _running = false;
    _pending.cancel();
    _run = {};
}

void LevelComplete::reset() {
    ++_generation;
    end();
    _prevUserLevel = -1;
}

void LevelComplete::start(std::shared_ptr<LevelInfoData> level, bool challenge, int curScore) {
    AppLog::tr("[LevelComplete] start :: level", level ? level->id() : 0, "challenge",
               challenge ? "true" : "false", "score", curScore, "previous level", _prevUserLevel);
    // A quick replay may win again within a pause of the last sequence: that one ends here.
    ++_generation;
    // The generation is raised before this, so callbacks still held by windows of the former
    // sequence no longer match. A null level therefore ends the old sequence without beginning a
    // new one.
    end();
    if (!level) return;
    _run = {level, level->levelInfoObj(), challenge, curScore};
    _running = true;
    setLobbyTouchable(false);
    // step() captures the generation at this moment, so it has to be called after the increment
    // above; wrapped earlier, the first step would never run.
    _pending = platform::Clocks::global().delayedCall(START_DELAY_SECONDS, step([] { openFirstWindow(); }));
}

void LevelComplete::openFirstWindow() {
    // The player may have left for the title menu during the pause: the win is saved, nothing opens.
    if (!lobbyCurrent()) return end();
    // A challenge has this one window and none of the later steps, so touches must be given back
    // here, both when it closes and when it fails to open.
    if (_run.challenge) {
        const bool opened =
            WindowHelper::show<ChallengeResult>(
                {{"curScore", _run.curScore}, {"levelData", _run.level}, {"onClose", step([] {
                                                                              if (lobbyCurrent())
                                                                                  setLobbyTouchable(true);
                                                                              end();
                                                                          })}}) != nullptr;
        if (!opened) {
            if (lobbyCurrent()) setLobbyTouchable(true);
            end();
        }
        return;
    }
    // The next step has two ways in: the window's close, or this direct call when there is no
    // window to close. The two friend notices below follow the same pattern.
    if (!WindowHelper::show<WinPopupWindow>({{"curScore", _run.curScore},
                                             {"levelData", _run.level},
                                             {"chestWins", _run.level->chestWins()},
                                             {"onClose", step([] { afterWinWindow(); })}}))
        afterWinWindow();
}

void LevelComplete::afterWinWindow() {
    Friends::FriendPtr beaten = _run.record ? Friends::getScoreBeatenUser(*_run.record) : nullptr;
    if (beaten &&
        WindowHelper::show<ScoreBeatenWindow>(
            {{"user", beaten}, {"levelData", _run.record}, {"onClose", step([] { afterScoreBeaten(); })}}))
        return;
    afterScoreBeaten();
}

void LevelComplete::afterScoreBeaten() {
    // The marker still stands where the last sequence left it. With the marker on 12 and the
    // player now on 13, a friend is looked up for level 12; after a replay that leaves both on 13,
    // the notice is skipped.
    const int marker = Map::currentLevel();
    Friends::FriendPtr passed =
        marker < Match3::user().level() ? Friends::getLevelPassedUser(marker) : nullptr;
    if (passed && WindowHelper::show<FriendPassedWindow>(
                      {{"user", passed}, {"levelData", _run.record}, {"onClose", step([] { moveOnMap(); })}}))
        return;
    moveOnMap();
}

void LevelComplete::moveOnMap() {
    if (!lobbyCurrent()) return end();
    const int levelId = _run.level->id();
    if (Map* map = Map::instance()) map->updateStarsOnLevel(levelId);
    const int now = Match3::user().level();
    // Three ways lead on to afterMap: the second episode's map opened behind the transition
    // loader, the marker's walk on the present map, or a direct call when there is no map.
    if (entersSecondEpisode(_prevUserLevel, now)) {
        Connection::shell().showTransitionLoader(step([] {
            // The loader's callback may come after the player has left the lobby, so the check is
            // repeated, and the loader has to be taken down here because afterMap will not run.
            if (!lobbyCurrent()) {
                Connection::shell().hideTransitionLoader();
                return end();
            }
            Map::gotoCurrentUserEpisode(step([] { afterMap(); }));
        }));
        return;
    }
    if (Map* map = Map::instance()) {
        map->moveUserToLevel(now, step([] { afterMap(); }));
        return;
    }
    afterMap();
}

void LevelComplete::afterMap() {
    // Comes before the lobby check so that the loader is also removed when the sequence ends here.
    // The ways that showed no loader pass through this call too.
    Connection::shell().hideTransitionLoader();
    if (!lobbyCurrent()) return end();
    ComicsSlides::checkShowNextStep(*_run.record, step([] { afterComics(); }));
}

void LevelComplete::afterComics() {
    if (!lobbyCurrent()) return end();
    // Touches return before the last pause, so the player can already act during it; this is why
    // offerNextStep checks the lobby once more.
    setLobbyTouchable(true);
    _pending = platform::Clocks::global().delayedCall(LAST_STEP_DELAY_SECONDS, step([] { offerNextStep(); }));
}

void LevelComplete::offerNextStep() {
    const Run run = _run;
    // The sequence counts as over before the last window opens, so running() is false while the
    // card or the chapter window is up.
    end();
    if (!lobbyCurrent()) return;
    const int level = Match3::user().level();
    auto record = Levels::getLevelsByID(level);
    if (!record) {
        AppLog::tr("[LevelComplete] no record of the player's level", level, "- nothing more opens");
        return;
    }
    if (Episodes::isLastEpisodeLevel(level) && Map::currentLevel() == level)
        NewChapterWindow::show(true);
    else
        LevelInfoWindow::show(std::move(record), true);
    // Set last, because the choice above compares the marker's old level with the player's.
    Map::setCurrentLevel(level);
}
