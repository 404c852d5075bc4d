#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppLog.h"
#include "logicGame/fakes/FakeTurnViews.h"
#include "logicGame/headless/HeadlessPlay.h"
#include "logicGame/manager/GameControllerMath3.h"
#include "logicGame/view/FieldPanelMobile.h"
#include "logicGame/view/ViewFixture.h"
#include "logicGame/view/elements/VSpeck.h"
#include "platform/core/Random.h"
#include "platform/display/Borrowed.h"

// A whole turn through the real board view: the controller asks for a swap, the model removes a
// run, the pieces fall and new ones come in, and the board ends with every piece view on its cell.
class BoardTurnTest : public ViewFixture {
  protected:
    void SetUp() override {
        ViewFixture::SetUp();
        loadBoardGraphics();
    }
    void TearDown() override {
        if (controller) controller->destroy();
        if (FieldPanelMobile* v = view.get()) v->destroy();
        controller.reset();
        level.reset();
        board.reset();
        ViewFixture::TearDown();
    }

    // The phone board of a grid on the level screen with its controller, started and waiting.
    void play(std::string_view grid, nlohmann::json extra = nlohmann::json::object()) {
        board = std::make_unique<ViewBoard>(grid, 6, std::move(extra));
        view = host->screen->addChild(std::make_unique<FieldPanelMobile>(board->game()));
        view->init();
        view->updateView();
        level = std::make_unique<FakeLevelScreen>(trace);
        controller = std::make_unique<GameControllerMath3>(board->game(), *view.get(), *level);
        controller->start();
        d().stepMs(1000);
        ASSERT_TRUE(controller->gameIsWait());
    }

    // Once the flights and popups have ended, every piece view stands on its cell with the model's
    // code; the model's codes.
    std::vector<std::vector<int>> piecesOnTheirCells() {
        d().stepMs(2000);
        const GameData& model = board->game();
        std::vector<std::vector<int>> codes(size_t(model.rows()), std::vector<int>(size_t(model.cols())));
        for (int i = 0; i < model.rows(); ++i)
            for (int j = 0; j < model.cols(); ++j) {
                codes[size_t(i)][size_t(j)] = model.mapCode(i, j);
                VSpeck* piece = view->getSpeckById(model.getCell(i, j)->speckId);
                EXPECT_TRUE(piece) << i << "," << j;
                if (!piece) continue;
                const auto centre = *FieldPanel::takeNeedCoordinates(i, j);
                EXPECT_FLOAT_EQ(piece->x(), centre.x) << i << "," << j;
                EXPECT_FLOAT_EQ(piece->y(), centre.y) << i << "," << j;
                EXPECT_EQ(piece->type(), model.mapCode(i, j));
            }
        return codes;
    }

    std::unique_ptr<ViewBoard> board;
    TurnTrace trace;
    std::unique_ptr<FakeLevelScreen> level;
    std::unique_ptr<GameControllerMath3> controller;
    platform::Borrowed<FieldPanelMobile> view;
};

TEST_F(BoardTurnTest, ASwapPlaysToTheEndWithEveryPieceOnItsCell) {
    platform::Random::Scope random(std::make_shared<platform::SeededRandom>(3));
    play(R"(
        1/3 1/3 2/3 1/3
        2   3   4   5
        3   4   5   6)");

    view->usersEvents().dispatch(UsersEvent::CHANGE_POSITION, UsersEvent::changePosition(2, 3));
    d().stepMs(100);
    ASSERT_FALSE(controller->gameIsWait()) << "the swap is under way";
    for (int k = 0; k < 100 && !(controller->gameIsWait() && !view->playingFall()); ++k) d().stepMs(100);
    EXPECT_TRUE(controller->gameIsWait());
    EXPECT_FALSE(view->playingFall());
    EXPECT_EQ(level->movesShown, 19);
    EXPECT_GT(host->total, 0) << "the removed pieces scored";
    EXPECT_FALSE(host->counts.empty());
    const auto sounds = played();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "DropDownFinish"), sounds.end());

    piecesOnTheirCells();
}

namespace {

// A swap of cell (2, 1) with (2, 0) lines up three 1s in column 0; the two pieces above them fall
// three cells, and the 2 that lands on (4, 0) completes a row of 2s: a cascade whatever comes in.
constexpr const char* CASCADE = R"(
    3/3 4/3 5/3 6/3
    2   5   6   3
    5   1   3   4
    1   3   4   5
    1   2   2   6)";
constexpr uint64_t SEED = 12;

// Score targets far above what one turn scores, so that neither play ends the level, and a pool of
// weights with which the seed decides the pieces that come in.
nlohmann::json unreachableStars() {
    return {{"score_targets", {100000, 200000, 300000}}, {"random_seed", {0, 2, 5, 9, 14, 20}}};
}

// The states the controller ran, as "[GameControllerMath3] onChangeState" lines name them.
std::vector<int> modelNamedStates() {
    std::vector<int> out;
    const std::string& log = AppLog::text();
    const std::string key = "[GameControllerMath3] onChangeState ";
    for (size_t at = log.find(key); at != std::string::npos; at = log.find(key, at + 1))
        out.push_back(std::stoi(log.substr(at + key.size())));
    return out;
}

}  // namespace

// The player's own drag on the phone board, from the stage's touches to the end of the turn; the same
// swap played without a screen on the same seed ends with the same board and score.
TEST_F(BoardTurnTest, ADragPlaysAWholeTurnAsTheHeadlessPlayDoes) {
    std::vector<std::vector<int>> headlessBoard;
    int headlessScore = 0;
    {
        HeadlessPlay play(std::make_shared<nlohmann::json>(levelRecord(CASCADE, 6, unreachableStars())), SEED,
                          {.turns = 1, .swaps = {{9, 8}}});
        ASSERT_TRUE(play.ok()) << play.error();
        play.run();
        ASSERT_EQ(play.turns().size(), 1u);
        ASSERT_TRUE(play.turns()[0].accepted);
        headlessBoard = play.turns()[0].codes;
        headlessScore = play.score();
        ASSERT_GT(headlessScore, 0);
    }

    platform::Random::Scope random(std::make_shared<platform::SeededRandom>(SEED));
    play(CASCADE, unreachableStars());
    ASSERT_TRUE(view->active());

    // What each frame shows: the controller's state, whether a fall plays, whether input is on.
    std::vector<int> states;
    int falls = 0, framesWithoutInput = 0;
    bool falling = false;
    const auto frame = [&] {
        d().stepFrames(1);
        if (states.empty() || states.back() != controller->currentState())
            states.push_back(controller->currentState());
        if (view->playingFall() && !falling) ++falls;
        falling = view->playingFall();
        if (!view->active()) ++framesWithoutInput;
    };
    AppLog::clear();
    const platform::Point from = view->layerGame()->localToGlobal(*FieldPanel::takeNeedCoordinates(2, 1));
    const platform::Point to = view->layerGame()->localToGlobal(*FieldPanel::takeNeedCoordinates(2, 0));
    d().press(from);
    frame();
    for (int k = 1; k <= 4; ++k) {
        d().move({from.x + (to.x - from.x) * float(k) / 4, from.y});
        frame();
    }
    d().release(to);
    const auto turnOver = [&] {
        return states.size() > 1 && controller->gameIsWait() && controller->pendingState() == -1 &&
               !view->playingFall();
    };
    for (int k = 0; k < 600 && !turnOver(); ++k) frame();

    ASSERT_TRUE(controller->gameIsWait());
    const std::vector<int> start(states.begin(), states.begin() + std::min<long>(7, long(states.size())));
    using C = GameControllerMath3;
    EXPECT_EQ(start, (std::vector<int>{C::stWAIT, C::stPERMUTATION, C::stDELETE, C::stDOWN, C::stEND_DELETE,
                                       C::stDELETE, C::stDOWN}))
        << "the swap, a fall, and the cascade's fall";
    const std::vector<int> named = modelNamedStates();
    ASSERT_GE(named.size(), 4u);
    EXPECT_EQ(named.front(), C::stCHANGE);
    EXPECT_EQ(named.back(), C::stNO_DELETE);
    EXPECT_GE(falls, 2);
    EXPECT_GT(framesWithoutInput, 0) << "input was off while the turn ran";
    EXPECT_TRUE(view->active());
    EXPECT_EQ(level->movesShown, 19);

    EXPECT_EQ(piecesOnTheirCells(), headlessBoard);
    EXPECT_EQ(host->total, headlessScore);

    // Input is back: a tap selects.
    d().tap(view->layerGame()->localToGlobal(*FieldPanel::takeNeedCoordinates(0, 0)));
    EXPECT_EQ(view->currentCellsClick(), 0);
}
