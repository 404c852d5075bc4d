/*
 * Builds a small level from text, shows it through a PieceField on the data pack's stage and saves
 * one frame as a PNG. SetUp opens the stage and the level host, the test adds the board and then
 * the field, and TearDown releases them from the last built to the first. The test changes the
 * game data and expects the views to follow, so it covers the way from SpeckData to the badges as
 * well as the pictures.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "AppLog.h"
#include "UI/elements/ProportionTextField.h"
#include "logicGame/data/helpers/AddMovesHelper.h"
#include "logicGame/view/DataPackStage.h"
#include "logicGame/view/PieceFixture.h"
#include "logicGame/view/animations/HLineBlowMovieAnimation.h"
#include "logicGame/view/elements/SpeckCounter.h"

// The piece views drawn with the data pack: every kind with its decorations and badges, a removed
// piece on its way and a strip's blast, written as a picture under the build folder to look at and
// checked at a few points.
class PieceSnapshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // TearDown runs after a skip too. It then finds empty holders, and resetting those does
        // nothing.
        if (!DataPackStage::available()) GTEST_SKIP() << "no data pack built";
        stage.emplace(800, 480);
        ASSERT_TRUE(stage->loaded);
        driver = &stage->d();
        host = std::make_unique<TestLevelHost>(*driver);
    }
    void TearDown() override {
        // The field was built on the board's game and on the stage, so it has to go before both.
        field.reset();
        board.reset();
        host.reset();
        stage.reset();
    }

    std::optional<DataPackStage> stage;
    platform::TestDriver* driver = nullptr;
    std::unique_ptr<TestLevelHost> host;
    std::unique_ptr<ViewBoard> board;
    std::unique_ptr<PieceField> field;
};

TEST_F(PieceSnapshotTest, EveryKindOfPieceLooksRight) {
    board = std::make_unique<ViewBoard>(
        R"(1  2  3  4  5  6  50
                                           11 22 33 44 61 72 50
                                           83 94 201/14 202 1 2 3
                                           4  5  6  1  2  3  4)",
        6,
        nlohmann::json{{"colors", {1, 2, 3, 4, 5, 6}},
                       {"move_chip_spawn", {{"dencity", 0}, {"max", 9}, {"count", 9}}}});
    field = std::make_unique<PieceField>(driver->stage(), board->game());
    field->view->setPosition(30, 40);
    field->view->setScale(0.8f);
    GameData& game = board->game();
    game.speck(game.getCell(3, 6)->speckId)->create(3, 6, 4);  // a new piece with its badge
    ASSERT_TRUE(field->at(3, 6).addedMovesBadge());
    SpeckData& chest = *game.speck(game.getCell(1, 4)->speckId);
    // One life taken leaves 2, and the badge must follow the data without a rebuild.
    chest.removeLife();
    ASSERT_TRUE(field->at(1, 4).livesBadge());
    EXPECT_EQ(field->at(1, 4).livesBadge()->text()->text(), "2");
    HLineBlowMovieAnimation::add(3, 2);
    driver->stepMs(120);

    const std::string dir = std::string(MATCH3_BINARY_DIR) + "/snapshots";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(driver->snapshot(dir + "/pieces_800x480.png"));
    EXPECT_EQ(AppLog::text().find("Type not exist"), std::string::npos) << AppLog::text();
    // Ids run from 0 without gaps here, so a piece that lost its view or image is reported by its
    // id.
    for (int id = 0; id < game.lengthListSpeak(); ++id) {
        const VSpeck* v = field->getSpeckById(id);
        ASSERT_TRUE(v && v->img()) << id;
    }
    AddMovesHelper::destroy();
}
