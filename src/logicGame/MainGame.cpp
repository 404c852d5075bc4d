#include "logicGame/MainGame.h"

#include <algorithm>

#include "AppLog.h"
#include "Dimansion.h"
#include "Match3.h"
#include "UI/Enciclopedia.h"
#include "UI/LevelComplete.h"
#include "UI/MainView.h"
#include "UI/Map.h"
#include "UI/elements/PlainBackdrop.h"
#include "UI/loaders/InGameLoaderAnimation.h"
#include "UI/window/LoosePopupWindow.h"
#include "UI/window/MessageWindow.h"
#include "UI/window/OutOfWindow.h"
#include "UI/window/PreStartWindow.h"
#include "helpers/WindowHelper.h"
#include "logicGame/StaticData.h"
#include "logicGame/data/GameData.h"
#include "logicGame/data/helpers/ChestHelper.h"
#include "logicGame/data/helpers/MovesCounterHelper.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "logicGame/manager/GameControllerMath3.h"
#include "logicGame/manager/LevelClock.h"
#include "logicGame/manager/LevelEndRules.h"
#include "logicGame/tutorial/Tutorial.h"
#include "logicGame/view/FieldPanelMobile.h"
#include "logicGame/view/GameStage.h"
#include "logicGame/view/animations/PromotionText.h"
#include "logicGame/view/elements/BoosterCursor.h"
#include "logicGame/view/elements/ScreenBackdrop.h"
#include "logicGame/view/panels/AddMovesInGame.h"
#include "logicGame/view/panels/BoosterAcceptPanel.h"
#include "logicGame/view/panels/GameMovesPanel.h"
#include "logicGame/view/panels/GameScorePanel.h"
#include "logicGame/view/panels/LeftPanel.h"
#include "logicGame/view/panels/NencyTasksPanel.h"
#include "logicGame/view/panels/RichieTasksPanel.h"
#include "managers/Challenges.h"
#include "managers/Language.h"
#include "managers/Sounds.h"
#include "managers/StoreBuys.h"
#include "net/Connection.h"
#include "net/ServerCommands.h"
#include "netuser/User.h"
#include "platform/app/Application.h"
#include "platform/core/Error.h"
#include "platform/display/Image.h"
#include "platform/draw/Blur.h"
#include "platform/tween/Juggler.h"
#include "utils/ConvertHelper.h"

namespace {

constexpr uint32_t BG_COLOR = 0x1E3A2B;
constexpr float BACKDROP_BLUR = 20;

// The map's border pixels carry on past its edges, so the blur keeps the border as bright and as
// opaque as the middle: no dark fringe of the stage's colour shows through at the screen's edges.
platform::Bitmap blurredMap(const platform::Bitmap& map) {
    return platform::blurred(map, BACKDROP_BLUR, platform::BlurEdges::Clamp);
}

// The map the player came from, blurred, behind the level; a plain fill when the map kept no
// picture. The blurred pixels are not kept: after a loss of the GPU context they are made again.
std::unique_ptr<platform::DisplayObject> makeBackdrop() {
    const std::shared_ptr<const platform::Bitmap> map = Map::mapBitmap();
    if (!map || map->empty()) return std::make_unique<PlainBackdrop>(BG_COLOR);
    const platform::Bitmap soft = blurredMap(*map);
    platform::Texture texture = platform::Texture::fromPixels(soft.width, soft.height, soft.rgba.data());
    texture.setRestore([map](platform::Texture& base) { base.uploadPixels(blurredMap(*map).rgba.data()); });
    return std::make_unique<ScreenBackdrop>(std::move(texture));
}

}  // namespace

MainGame::MainGame() {
    if (_instance) throw platform::Error(ERROR_SECOND_INSTANCE);
    _instance = this;
    _juggler = std::make_shared<platform::Juggler>();
    if (platform::Juggler* global = platform::Juggler::global()) global->add(_juggler);
}

MainGame::~MainGame() = default;

void MainGame::init(std::shared_ptr<nlohmann::json> levelObj, int easy, bool challenge) {
    if (levelObj) _levelData = std::move(levelObj);
    AppLog::tr("[MainGame] init :: easy = " + std::to_string(easy) +
               ", challenge = " + (challenge ? "true" : "false") + ", level = " + _levelData->dump());
    _challenge = challenge;
    _bg = addChildAt(makeBackdrop(), 0);
    _bg->setName("level_backdrop");
    layoutBackdrop();
    LevelInfoData::Loaded loaded = LevelInfoData::load(_levelData, easy);
    if (!loaded) return refuse(loaded.error);
    _levelInfo = loaded.level;
    _mainTaskSoundPlayed = false;
    if (Match3* app = Match3::instance()) LevelComplete::setPrevUserLevel(app->user().level());
    if (!_challenge) Tutorial::startLevelTutorial(_levelData);
    buildLevel();
    // The first step is drawn as soon as the screen is shown, under the pre-start window.
    _addedListener = on(platform::Event::ADDED_TO_STAGE, _life.guard([this](const platform::Event& e) {
        if (e.target() != this || !Tutorial::show()) return;
        Tutorial::initTutorObjects();
        Tutorial::nextStep();
    }));
    _windowListeners.push_back(WindowHelper::dispetcher().add(
        WindowHelper::WINDOW_OPEN, _life.guard([this](const std::string&) { onWindowOpen(); })));
    _windowListeners.push_back(WindowHelper::dispetcher().add(
        WindowHelper::WINDOW_CLOSE, _life.guard([this](const std::string&) { onWindowClose(); })));
    setTouchable(false);
    _preStartTimeout = platform::Clocks::runtime().afterMs(PRE_START_DELAY_MS,
                                                           _life.guard([this] { openPreStartWindow(); }));
}

void MainGame::buildLevel() {
    _model = std::make_unique<GameData>(*_levelInfo);
    // The board's views find their host while they are built.
    ILevelHost::install(this);
    _gameStage = addChild(std::make_unique<GameStage>(*_model));
    _controller = std::make_unique<GameControllerMath3>(*_model, *_gameStage->fieldPanel(), *this);
    _controller->start();
}

void MainGame::refuse(const std::string& error) {
    AppLog::tr("[MainGame] init :: level refused: " + error);
    setTouchable(false);
    // Not from within init: the screen is shown only after it, and a loader already up calls back
    // at once.
    _refusedReturn = platform::Clocks::runtime().afterMs(0, _life.guard([this] {
        _resultDecided = true;
        backToLobby();
    }));
}

void MainGame::openPreStartWindow() {
    if (_resultDecided) return;
    WindowParams params;
    params.set("levelData", _levelData);
    params.set("onClose", _life.guard([this] { startGame(); }));
    WindowHelper::show<PreStartWindow>(std::move(params));
}

void MainGame::startGame() {
    // A level already left (its result is being sent) is not played any more.
    if (_resultDecided || !_levelInfo) return;
    AppLog::tr("[MainGame] startGame");
    setTouchable(true);
    if (_levelInfo->isOnTime()) {
        addGameTimer(_levelInfo->timeLimit());
        if (Match3* app = Match3::instance())
            _deactivateListener =
                app->app().stage().on(platform::Application::DEACTIVATE,
                                      _life.guard([this](const platform::Event&) { onDeactivate(); }));
    }
    // A level that brings in a board element opens its encyclopedia page; the window pauses the clock.
    Enciclopedia::checkShowHelpWindow(*_levelData);
}

// ---- The level clock -------------------------------------------------------------------------------

void MainGame::addGameTimer(int seconds) {
    _gameTimer = std::make_unique<LevelClock>(
        seconds, [this](int remaining) { onTimerTick(remaining); }, [this] { onTimerComplete(); });
    // A clock made under a window waits for the last window to close, as a running one would.
    if (WindowHelper::countShownWindows() == 0) _gameTimer->start();
}

void MainGame::onTimerTick(int remaining) {
    setMoves(remaining);
    // The offer of more seconds stands while they run low and the main targets are still open.
    if (remaining >= 1 && remaining <= WARNING_SECONDS && !isMainComplete())
        AddMovesInGame::show();
    else
        AddMovesInGame::hide();
}

void MainGame::onTimerComplete() {
    _gameTimer.reset();
    AddMovesInGame::hide();
    Sounds::playEffect("TimeOut");
    // Only a waiting board is decided now; a running turn or award decides at its end, and a
    // controller between two steps, or with a swap asked for and not yet judged, when its turn ends
    // or it next waits.
    _timeOutPending = true;
    if (_controller && _controller->gameIsWait() && _controller->pendingState() == -1 && !awardInFlight())
        checkEndGame();
}

void MainGame::onControllerWait() {
    if (_timeOutPending && !awardInFlight()) checkEndGame();
}

void MainGame::pause() {
    if (_gameTimer) _gameTimer->stop();
}

void MainGame::resume() {
    if (_resultDecided) return;
    if (_gameTimer) _gameTimer->start();
}

void MainGame::onWindowOpen() {
    pause();
}

void MainGame::onWindowClose() {
    if (WindowHelper::countShownWindows() == 0) resume();
}

void MainGame::onDeactivate() {
    AppLog::tr("[MainGame] onDeactivate :: Game deactivated!!!");
    if (WindowHelper::countShownWindows() > 0) return;
    MessageWindow::show(Language::getString("pause_game"), {}, Language::getString("continue"));
}

void MainGame::addMoves(int n) {
    if (_resultDecided) return;
    if (isTimed()) {
        if (!isMainComplete()) addGameTimer(moves() + n);
        return;
    }
    setMoves(moves() + n);
}

// ---- The end of a turn -----------------------------------------------------------------------------

bool MainGame::awardInFlight() const {
    const RichieTasksPanel* secondary = LeftPanel::richie();
    return secondary && secondary->isDelivering();
}

void MainGame::checkEndGame() {
    if (!_resultDecided) Tutorial::nextStep();
    if (_resultDecided || !_levelInfo) return;
    // The award's own end asks again; until then nothing is decided.
    if (awardInFlight()) return;
    _timeOutPending = false;
    const MovesCounterHelper* counters = _model ? _model->infoMoves() : nullptr;
    const std::optional<MovesCounterHelper::EndGameCounter> barrel =
        counters ? counters->endGameCounter() : std::nullopt;
    const LevelEndRules::State state{.timed = isTimed(),
                                     .clockExists = _gameTimer != nullptr,
                                     .moves = moves(),
                                     .mainComplete = isMainComplete(),
                                     .secondaryComplete = isSecondaryComplete(),
                                     .barrelOut = barrel.has_value()};
    const LevelEndRules::Decision decision = LevelEndRules::decide(state);
    if (decision.action == LevelEndRules::Action::Award) {
        // The award lets one chest into the board.
        ChestHelper::setCanAdd(true);
        LeftPanel::richie()->addAward();
        return;
    }
    if (state.mainComplete && !_mainTaskSoundPlayed) {
        _mainTaskSoundPlayed = true;
        Sounds::playEffect("MainTaskCompleated1");
    }
    switch (decision.action) {
        case LevelEndRules::Action::Bombs:
            blowMoves();
            return;
        case LevelEndRules::Action::Win:
            winGame();
            return;
        case LevelEndRules::Action::OutOfMoves:
            AddMovesInGame::hide();
            if (!decision.counters) {
                openOutOfWindow(false);
                return;
            }
            // Once: the barrel's window is due, and the board takes no more swaps meanwhile.
            if (_barrelTimeout.pending() || WindowHelper::isWndShown<OutOfWindow>()) return;
            if (FieldPanel* board = FieldPanel::instance()) {
                board->setTouchable(false);
                board->blowEndGameCounterElement(*barrel);
            }
            _barrelTimeout = platform::Clocks::runtime().afterMs(
                BARREL_WINDOW_DELAY_MS, _life.guard([this] { openOutOfWindow(true); }));
            return;
        default:
            break;
    }
    if (!state.timed) {
        if (state.moves <= WARNING_MOVES)
            AddMovesInGame::show();
        else
            AddMovesInGame::hide();
    }
}

void MainGame::blowMoves() {
    _ending = true;
    _gameTimer.reset();
    AddMovesInGame::hide();
    const LevelEndRules::Wave wave = LevelEndRules::bombWave(moves(), isTimed());
    setMoves(wave.movesAfter);
    AppLog::tr("[MainGame] blowMoves ::", wave.bombs, "bombs,", wave.movesAfter, "left");
    if (FieldPanel* board = FieldPanel::instance()) {
        board->setTouchable(false);
        board->addAndBlowBombs(wave.bombs);
    }
}

void MainGame::openOutOfWindow(bool counters) {
    if (_resultDecided || WindowHelper::isWndShown<OutOfWindow>()) return;
    WindowParams params;
    params.set("levelData", _levelData);
    params.set("counters", counters);
    WindowHelper::show<OutOfWindow>(std::move(params));
}

void MainGame::looseGameNoPossibleMoves() {
    if (_resultDecided) return;
    MessageWindow::show(Language::getString("no_possible_moves"),
                        _life.guard([this] { looseGame(StaticData::STATUS_LOOSE_EXIT); }));
}

bool MainGame::decideResult(const std::string& what) {
    if (_resultDecided || !_levelInfo) return false;
    AppLog::tr("[MainGame] " + what);
    _resultDecided = true;
    _timeOutPending = false;
    _gameTimer.reset();
    _preStartTimeout.cancel();
    _barrelTimeout.cancel();
    AddMovesInGame::hide();
    closeBooster();
    if (FieldPanel* board = FieldPanel::instance()) board->setTouchable(false);
    return true;
}

void MainGame::closeBooster() {
    // A booster chosen but not played goes with the level's end: no bar and no aim are left.
    BoosterAcceptPanel::hide();
    BoosterCursor::hide();
    if (FieldPanelMobile* board = _gameStage ? _gameStage->fieldPanel() : nullptr)
        board->setCurrentBooster(-1);
}

void MainGame::winGame() {
    if (!decideResult("winGame")) return;
    // Heard over the last bombs, however many effects still play.
    Sounds::playEffect("LvlWin1", true);
    _runScore = score();
    const GameScorePanel* scores = GameScorePanel::instance();
    const int runStars = scores ? scores->stars() : 0;
    const nlohmann::json* stored = _levelInfo->complete();
    const nlohmann::json best = LevelEndRules::bestResult(stored, _runScore, runStars);
    const bool challengeSave = _challenge && !Challenges::getChallengeByLevelID(levelId()).is_null();

    nlohmann::json result = {{"id", levelId()}, {"status", StaticData::STATUS_WIN}};
    if (challengeSave) {
        // A challenge stores nothing of the level: its best stays what it was.
        result["score"] = _runScore;
        result["stars"] = best["stars"];
    } else {
        _levelInfo->setComplete(best);
        result["score"] = best["score"];
        result["stars"] = best["stars"];
    }
    // A level's chest is granted once: after that its chests are drawn for nothing.
    nlohmann::json& prizes = _levelInfo->chestWins();
    const bool chestGranted = best.value("chest", 0) == 1;
    for (; ChestHelper::chestCounter() > 0; ChestHelper::setChestCounter(ChestHelper::chestCounter() - 1)) {
        if (chestGranted) continue;
        if (auto prize = LevelEndRules::drawChestPrize(_levelInfo->randomChest())) prizes.push_back(*prize);
    }
    if (!prizes.empty()) result["chest_wins"] = prizes;

    sendResult(std::move(result), challengeSave,
               [level = _levelInfo, challenge = challengeSave, score = _runScore] {
                   if (MainView* view = MainView::instance()) view->switchScreen(MainView::SCREEN_LOBBY);
                   LevelComplete::start(level, challenge, score);
               });
}

void MainGame::looseGame(std::string_view status) {
    if (!decideResult("looseGame :: " + std::string(status))) return;
    const bool challengeSave = _challenge && !Challenges::getChallengeByLevelID(levelId()).is_null();
    // On the lobby the lose window offers the lost level's card again.
    sendResult({{"id", levelId()}, {"status", status}}, challengeSave, [level = _levelData] {
        if (MainView* view = MainView::instance()) view->switchScreen(MainView::SCREEN_LOBBY);
        WindowHelper::show<LoosePopupWindow>({{"levelData", level}});
    });
}

void MainGame::sendResult(nlohmann::json result, bool challengeSave, std::function<void()> then) {
    std::string cmd = Connection::CMD_LEVEL_SAVE;
    if (challengeSave) {
        cmd = Connection::CMD_CHALLENGE_SAVE;
        result["id"] = Challenges::getChallengeByLevelID(levelId()).value("id", nlohmann::json());
    } else if (_challenge) {
        AppLog::tr("[MainGame] sendResult :: no challenge on level", levelId(),
                   "any more; saved as the level");
    }
    // Whichever of the two answers comes, it comes once; the screen is gone once it has run.
    auto once = std::make_shared<std::function<void()>>(std::move(then));
    auto done = [once] {
        if (auto next = std::exchange(*once, nullptr)) next();
    };
    InGameLoaderAnimation::show([cmd = std::move(cmd), result = std::move(result), done] {
        ServerCommands::call(
            cmd, result, [done](const nlohmann::json&) { done(); }, done);
    });
}
void MainGame::backToLobby() {
    InGameLoaderAnimation::show([] {
        if (MainView* view = MainView::instance()) view->switchScreen(MainView::SCREEN_LOBBY);
    });
}

bool MainGame::isMainComplete() const {
    const GameScorePanel* scores = GameScorePanel::instance();
    return LeftPanel::nency() && LeftPanel::nency()->isAllComplete() && scores && scores->stars() >= 1;
}

bool MainGame::isSecondaryComplete() const {
    return LeftPanel::richie() && LeftPanel::richie()->isAllComplete();
}

// ---- What the controller and the views ask ---------------------------------------------------------

int MainGame::moves() const {
    const GameMovesPanel* panel = GameMovesPanel::instance();
    return panel ? panel->moves() : 0;
}

void MainGame::setMoves(int moves) {
    if (GameMovesPanel* panel = GameMovesPanel::instance()) panel->setMoves(moves);
}

void MainGame::playEffect(std::string_view name) {
    Sounds::playEffect(name);
}

int MainGame::score() const {
    const GameScorePanel* panel = GameScorePanel::instance();
    return panel ? panel->score() : 0;
}

void MainGame::setScore(int score) {
    if (GameScorePanel* panel = GameScorePanel::instance()) panel->setScore(score);
}

void MainGame::updateCounter(int targetId, int amount) {
    LeftPanel::updateCounter(targetId, amount);
}

std::optional<platform::Point> MainGame::getItemCoords(int targetId) {
    if (NencyTasksPanel* main = LeftPanel::nency())
        if (auto at = main->getItemCoords(targetId)) return at;
    if (RichieTasksPanel* secondary = LeftPanel::richie()) return secondary->getItemCoords(targetId);
    return std::nullopt;
}

std::optional<platform::Point> MainGame::getChestCoords() {
    GameScorePanel* panel = GameScorePanel::instance();
    return panel ? panel->getChestCoords() : std::nullopt;
}

void MainGame::updateChestCount() {
    if (GameScorePanel* panel = GameScorePanel::instance()) panel->updateChestCount();
}

platform::DisplayObjectContainer* MainGame::movesPanel() {
    return GameMovesPanel::instance();
}

platform::DisplayObject* MainGame::getMovesDO() {
    GameMovesPanel* panel = GameMovesPanel::instance();
    return panel ? panel->getMovesDO() : nullptr;
}

// ---- Level facts -----------------------------------------------------------------------------------

int MainGame::levelId() const {
    return ConvertHelper::getAsInt(ConvertHelper::find(*_levelData, "id"));
}

bool MainGame::isTimed() const {
    if (_levelInfo) return _levelInfo->isOnTime();
    return ConvertHelper::getAsInt(ConvertHelper::find(*_levelData, "time_limit")) > 0;
}

int MainGame::getOutBuyID() const {
    return isTimed() ? StoreBuys::BUY_30_SECONDS : StoreBuys::BUY_10_MOVES;
}

int MainGame::getWarningID() const {
    return isTimed() ? StoreBuys::BUY_15_SECONDS : StoreBuys::BUY_5_MOVES;
}

void MainGame::layoutBackdrop() {
    if (auto* plain = dynamic_cast<PlainBackdrop*>(_bg)) {
        plain->updateView(0.5f);
    } else if (auto* blurred = dynamic_cast<ScreenBackdrop*>(_bg)) {
        blurred->layout(Dimansion::width(), Dimansion::height(), float(Dimansion::scaleMap()));
    }
}

void MainGame::updateView() {
    layoutBackdrop();
    if (_gameStage) _gameStage->updateView();
    BoosterAcceptPanel::updateView();
    Tutorial::updateView();
}

bool MainGame::hideAfterChange() const {
    return Tutorial::hideAfterChange();
}

void MainGame::clearTutorial() {
    Tutorial::clear();
}

bool MainGame::isObjectsReady(const VCellFirstLayer& a, const VCellFirstLayer& b) {
    return Tutorial::isObjectsReady(a, b);
}

void MainGame::relocaleView() {
    if (_gameStage) _gameStage->relocaleView();
}

// ---- Disposal --------------------------------------------------------------------------------------

void MainGame::onDispose() {
    // Left before its last step, the tutorial is not stored: it runs again at the next play.
    Tutorial::abandon();
    _addedListener.reset();
    _deactivateListener.reset();
    _windowListeners.clear();
    _gameTimer.reset();
    _preStartTimeout.cancel();
    _refusedReturn.cancel();
    _barrelTimeout.cancel();
    _life.revoke();
    AddMovesInGame::hide();
    // The booster being aimed ends with the level; its flight, if any, never lets the booster act.
    BoosterCursor::hide();
    if (_bg) _bg->dispose();
    _bg = nullptr;
    if (_controller) _controller->destroy();
    _controller.reset();
    if (_gameStage) _gameStage->destroyGame();
    _gameStage = nullptr;
    if (ILevelHost::current() == this) ILevelHost::install(nullptr);
    if (_model) _model->destroy();
    _model.reset();
    PromotionText::reset();
    if (_juggler) {
        _juggler->purge();
        if (platform::Juggler* global = platform::Juggler::global()) global->remove(_juggler.get());
        _juggler.reset();
    }
    DisplayObjectContainer::onDispose();
    Sounds::stopMusic();
    if (LevelInfoData::instance() == _levelInfo) LevelInfoData::resetInstance();
    _levelInfo.reset();
    if (_instance == this) _instance = nullptr;
}

void MainGame::reset() {
    _instance = nullptr;
    if (_juggler) _juggler->purge();
    _juggler.reset();
    LeftPanel::reset();
    BoosterAcceptPanel::reset();
}
