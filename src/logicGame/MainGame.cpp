#include "logicGame/MainGame.h"

#include <algorithm>

#include "AppLog.h"
#include "Dimansion.h"
#include "Match3.h"
#include "UI/MainView.h"
#include "UI/Map.h"
#include "UI/elements/PlainBackdrop.h"
#include "UI/loaders/InGameLoaderAnimation.h"
#include "UI/window/LoosePopupWindow.h"
#include "UI/window/MessageWindow.h"
#include "UI/window/PreStartWindow.h"
#include "helpers/WindowHelper.h"
#include "logicGame/data/GameData.h"
#include "logicGame/data/helpers/ChestHelper.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "logicGame/manager/GameControllerMath3.h"
#include "logicGame/manager/LevelClock.h"
#include "logicGame/view/FieldPanelMobile.h"
#include "logicGame/view/GameStage.h"
#include "logicGame/view/animations/PromotionText.h"
#include "logicGame/view/elements/BoosterCursor.h"
#include "logicGame/view/panels/AddMovesInGame.h"
#include "logicGame/view/panels/GameMovesPanel.h"
#include "logicGame/view/panels/GameScorePanel.h"
#include "logicGame/view/panels/LeftPanel.h"
#include "logicGame/view/panels/NencyTasksPanel.h"
#include "logicGame/view/panels/RichieTasksPanel.h"
#include "managers/Language.h"
#include "managers/Sounds.h"
#include "managers/StoreBuys.h"
#include "platform/app/Application.h"
#include "platform/core/Error.h"
#include "platform/display/Image.h"
#include "platform/draw/Blur.h"
#include "platform/tween/Juggler.h"
#include "utils/ConvertHelper.h"

namespace {

constexpr uint32_t BG_COLOR = 0x1E3A2B;
constexpr float BACKDROP_BLUR = 20;

// The map the player came from, blurred, behind the level; a plain fill when the map kept no
// picture. The blurred pixels are not kept: after a loss of the GPU context they are made again.
std::unique_ptr<platform::DisplayObject> makeBackdrop() {
    const std::shared_ptr<const platform::Bitmap> map = Map::mapBitmap();
    if (!map || map->empty()) return std::make_unique<PlainBackdrop>(BG_COLOR);
    const platform::Bitmap soft = platform::blurred(*map, BACKDROP_BLUR);
    platform::Texture texture = platform::Texture::fromPixels(soft.width, soft.height, soft.rgba.data());
    texture.setRestore([map](platform::Texture& base) {
        base.uploadPixels(platform::blurred(*map, BACKDROP_BLUR).rgba.data());
    });
    return std::make_unique<platform::Image>(std::move(texture));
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
    buildLevel();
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
    // The encyclopedia's page of this level would open here; it has none yet.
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
    if (_controller && _controller->gameIsWait()) checkEndGame();
}

void MainGame::pause() {
    if (_gameTimer) _gameTimer->stop();
}

void MainGame::resume() {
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
    if (isTimed()) {
        if (!isMainComplete()) addGameTimer(moves() + n);
        return;
    }
    setMoves(moves() + n);
}

// ---- The end of a turn -----------------------------------------------------------------------------

void MainGame::checkEndGame() {
    if (_resultDecided) return;
    // A secondary task met in this turn delivers its award, which lets one chest into the board.
    RichieTasksPanel* secondary = LeftPanel::richie();
    if (secondary && !secondary->isDelivering() && isSecondaryComplete()) {
        ChestHelper::setCanAdd(true);
        secondary->addAward();
        return;
    }
}

void MainGame::looseGameNoPossibleMoves() {
    MessageWindow::show(Language::getString("no_possible_moves"),
                        _life.guard([this] { looseGame(STATUS_LOOSE_EXIT); }));
}

void MainGame::winGame() {
    AppLog::tr("[MainGame] winGame");
    _resultDecided = true;
    _preStartTimeout.cancel();
    backToLobby();
}

void MainGame::looseGame(const std::string& status) {
    AppLog::tr("[MainGame] looseGame ::", status);
    _resultDecided = true;
    _preStartTimeout.cancel();
    // On the lobby the lose window offers the lost level's card again.
    InGameLoaderAnimation::show([level = _levelData] {
        if (MainView* view = MainView::instance()) view->switchScreen(MainView::SCREEN_LOBBY);
        WindowHelper::show<LoosePopupWindow>({{"levelData", level}});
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
    } else if (auto* image = dynamic_cast<platform::Image*>(_bg)) {
        // Scaled as the map is, whatever the picture's own size, its top at the screen's.
        const float scale = float(Dimansion::scaleMap());
        image->setScaleX(float(Dimansion::MAP_HD_WIDTH) / std::max(1.f, image->quadWidth()) * scale);
        image->setScaleY(float(Dimansion::MAP_HD_HEIGHT) / std::max(1.f, image->quadHeight()) * scale);
        image->setPosition(float(int((float(Dimansion::width()) - image->width()) / 2)), 0);
    }
}

void MainGame::updateView() {
    layoutBackdrop();
    if (_gameStage) _gameStage->updateView();
}

void MainGame::relocaleView() {
    if (_gameStage) _gameStage->relocaleView();
}

// ---- Disposal --------------------------------------------------------------------------------------

void MainGame::onDispose() {
    _deactivateListener.reset();
    _windowListeners.clear();
    _gameTimer.reset();
    _preStartTimeout.cancel();
    _refusedReturn.cancel();
    _life.revoke();
    AddMovesInGame::hide();
    // The booster being aimed ends with the level; its flight, if any, never lets the booster act.
    BoosterCursor::hide();
    if (auto* image = dynamic_cast<platform::Image*>(_bg)) {
        platform::Texture texture = image->texture();
        texture.dispose();
    }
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
}
