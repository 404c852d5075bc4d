#include <gtest/gtest.h>

#include "logicGame/fakes/FakeTurnViews.h"
#include "logicGame/manager/GameControllerMath3.h"
#include "logicGame/view/FieldPanelMobile.h"
#include "logicGame/view/ViewFixture.h"
#include "logicGame/view/elements/VSpeck.h"
#include "platform/core/Random.h"

// A whole turn through the real board view: the controller asks for a swap, the model removes a
// run, the pieces fall and new ones come in, and the board ends with every piece view on its cell.
class BoardTurnTest : public ViewFixture {
  protected:
    void SetUp() override {
        ViewFixture::SetUp();
        loadBoardGraphics();
    }
};

TEST_F(BoardTurnTest, ASwapPlaysToTheEndWithEveryPieceOnItsCell) {
    platform::Random::Scope random(std::make_shared<platform::SeededRandom>(3));
    ViewBoard board(R"(
        1/3 1/3 2/3 1/3
        2   3   4   5
        3   4   5   6)");
    auto* view = host->screen->addChild(std::make_unique<FieldPanelMobile>(board.game()));
    view->init();
    view->updateView();
    TurnTrace trace;
    FakeLevelScreen level(trace);
    GameControllerMath3 controller(board.game(), *view, level);
    controller.start();
    d().stepMs(1000);
    ASSERT_TRUE(controller.gameIsWait());

    view->usersEvents().dispatch(UsersEvent::CHANGE_POSITION, UsersEvent::changePosition(2, 3));
    d().stepMs(100);
    ASSERT_FALSE(controller.gameIsWait()) << "the swap is under way";
    for (int k = 0; k < 100 && !(controller.gameIsWait() && !view->playingFall()); ++k) d().stepMs(100);
    EXPECT_TRUE(controller.gameIsWait());
    EXPECT_FALSE(view->playingFall());
    EXPECT_EQ(level.movesShown, 19);
    EXPECT_GT(host->total, 0) << "the removed pieces scored";
    EXPECT_FALSE(host->counts.empty());
    const auto sounds = played();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "DropDownFinish"), sounds.end());

    d().stepMs(2000);  // removal flights and popups end
    GameData& model = board.game();
    for (int i = 0; i < model.rows(); ++i)
        for (int j = 0; j < model.cols(); ++j) {
            const int id = model.getCell(i, j)->speckId;
            ASSERT_GE(id, 0) << i << "," << j;
            VSpeck* piece = view->getSpeckById(id);
            ASSERT_TRUE(piece);
            const auto centre = *FieldPanel::takeNeedCoordinates(i, j);
            EXPECT_FLOAT_EQ(piece->x(), centre.x) << i << "," << j;
            EXPECT_FLOAT_EQ(piece->y(), centre.y) << i << "," << j;
            EXPECT_EQ(piece->type(), model.mapCode(i, j));
        }
    controller.destroy();
    view->destroy();
}
