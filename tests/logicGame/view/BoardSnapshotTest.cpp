#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "AppLog.h"
#include "Dimansion.h"
#include "logicGame/data/GameData.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "logicGame/view/DataPackStage.h"
#include "logicGame/view/FieldPanelMobile.h"
#include "logicGame/view/ViewFixture.h"
#include "logicGame/view/elements/VSpeck.h"
#include "platform/core/Random.h"

// Boards of the level set drawn with the data pack, written as pictures under the build folder to
// look at, and checked at a few points: backdrop under the cells, frame round them, pieces on them.
struct SnapshotCase {
    int level;
    int width, height;
};
void PrintTo(const SnapshotCase& k, std::ostream* os) {
    *os << "level" << k.level << "_" << k.width << "x" << k.height;
}

class BoardSnapshotTest : public ::testing::TestWithParam<SnapshotCase> {
  protected:
    void SetUp() override {
        levels = DataPackStage::levelSet();
        if (!levels.is_array() || !DataPackStage::available())
            GTEST_SKIP() << "no data pack or level set built";
        const SnapshotCase& k = GetParam();
        stage.emplace(k.width, k.height);
        ASSERT_TRUE(stage->loaded);
        driver = &stage->d();
        host = std::make_unique<TestLevelHost>(*driver);
    }
    void TearDown() override {
        host.reset();
        stage.reset();
    }
    const nlohmann::json* record(int id) const { return DataPackStage::levelOf(levels, id); }

    nlohmann::json levels;
    std::optional<DataPackStage> stage;
    platform::TestDriver* driver = nullptr;
    std::unique_ptr<TestLevelHost> host;
};

TEST_P(BoardSnapshotTest, ABoardOfTheLevelSetLooksRight) {
    const SnapshotCase& k = GetParam();
    const nlohmann::json* r = record(k.level);
    ASSERT_TRUE(r) << "level " << k.level;
    platform::Random::Scope random(std::make_shared<platform::SeededRandom>(7));
    auto loaded = LevelInfoData::load(std::make_shared<nlohmann::json>(*r), 0);
    ASSERT_TRUE(loaded) << loaded.error;
    GameData model(*loaded.level);
    auto* board = host->screen->addChild(std::make_unique<FieldPanelMobile>(model));
    board->init();
    board->updateView();
    driver->stepMs(300);

    const std::string dir = std::string(MATCH3_BINARY_DIR) + "/snapshots";
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/board_" + std::to_string(k.level) + "_" + std::to_string(k.width) + "x" +
                             std::to_string(k.height) + ".png";
    ASSERT_TRUE(driver->snapshot(file));

    // The framed cells fit the screen's shorter side (give or take the scale's rounding to 0.01) and
    // stand between fieldTop and fieldBottom (give or take the pivot, which sits 5 design pixels
    // short of the middle of the cells).
    const float frame = float(Dimansion::CELL_BORDER);
    const platform::Point lo = board->localToGlobal({-frame, -frame});
    const platform::Point hi = board->localToGlobal({float(model.cols() * Dimansion::cellWidth()) + frame,
                                                     float(model.rows() * Dimansion::cellHeight()) + frame});
    const float slack = 5 * board->scaleX() + 1;
    const float rounding = 0.005f * float(FieldPanelMobile::maxFieldSize());
    EXPECT_LE(hi.x - lo.x, float(Dimansion::minSize()) + rounding);
    EXPECT_LE(hi.y - lo.y, float(Dimansion::minSize()) + rounding);
    const bool landscape = k.width > k.height;
    EXPECT_GE((landscape ? lo.x : lo.y) + slack, float(FieldPanelMobile::fieldTop()));
    EXPECT_LE((landscape ? hi.x : hi.y) - slack, float(FieldPanelMobile::fieldBottom()));
    // Every piece on the board stands on its cell's centre, inside the clipped game layer.
    for (int id = 0; id < model.lengthListSpeak(); ++id) {
        const SpeckData& s = *model.speck(id);
        if (s.empty || s.cI < 0) continue;
        auto at = FieldPanel::takeNeedCoordinates(s.cI, s.cJ);
        ASSERT_TRUE(at);
        VSpeck* v = board->getSpeckById(id);
        ASSERT_TRUE(v);
        EXPECT_FLOAT_EQ(v->x(), at->x);
        EXPECT_FLOAT_EQ(v->y(), at->y);
    }
    EXPECT_EQ(AppLog::text().find("no clip"), std::string::npos) << AppLog::text();
    board->destroy();
    model.destroy();
}

INSTANTIATE_TEST_SUITE_P(LevelSet, BoardSnapshotTest,
                         ::testing::Values(SnapshotCase{24, 480, 854}, SnapshotCase{24, 1024, 768},
                                           SnapshotCase{15, 800, 480}, SnapshotCase{10, 640, 960}));
