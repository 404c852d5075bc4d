/*
 * Checks the views that draw a board cell's layers against real cell records. A hit or a new cell
 * type changes the record, whose events are routed to the first and third layer views; these
 * change their type, play a break clip and sound, report the count and points to the host and pop
 * the points up. The record is ahead of the picture: its type changes at once, while the old clip
 * plays to its end before the next still picture appears. The tests therefore check once right
 * after the hit and again after the clip.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "UI/elements/ProportionTextField.h"
#include "logicGame/data/elements/CellData.h"
#include "logicGame/event/CellEvent.h"
#include "logicGame/view/ViewFixture.h"
#include "logicGame/view/animations/PopupScore.h"
#include "logicGame/view/elements/VCell4Layer.h"
#include "logicGame/view/elements/VCellFirstLayer.h"
#include "logicGame/view/elements/VCellThreeLayer.h"
#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"

namespace {

// The three views of cell 0 of a board, on the stage at (200, 300), following the cell's events.
class OneCell {
  public:
    // The cell is a reference into the board, so the board has to be declared, and thereby built,
    // before it. The three views are owned by the layer and kept here as plain pointers.
    OneCell(platform::Stage& stage, std::string_view grid) : board(grid), cell(*board.game().getCell(0, 0)) {
        layer = stage.addChild(std::make_unique<platform::DisplayObjectContainer>());
        layer->setPosition(200, 300);
        first = layer->addChild(std::make_unique<VCellFirstLayer>(0, cell));
        third = layer->addChild(std::make_unique<VCellThreeLayer>(0, cell));
        top = layer->addChild(std::make_unique<VCell4Layer>(0, cell));
        // The top view gets no events. The handler captures this object, so it must stay at its
        // address while the subscription lasts.
        _route = CellData::dispatcher()->add(0, [this](const CellEvent& e) {
            first->onUpdate(e);
            third->onUpdate(e);
        });
    }
    ~OneCell() {
        // The route is cut before the views are disposed, or a late event would reach views that
        // no longer exist.
        _route.reset();
        layer->dispose();
    }
    // One hit in a new wave.
    void hit() {
        CellData::reset();
        // A failed assertion leaves just this helper, not the test that called it.
        ASSERT_TRUE(cell.explodeCell());
    }

    ViewBoard board;
    CellData& cell;
    platform::DisplayObjectContainer* layer;
    VCellFirstLayer* first;
    VCellThreeLayer* third;
    VCell4Layer* top;

  private:
    platform::Subscription _route;
};

// The break clip of that name, shown by the view (still or playing).
bool shows(const CellLayerBase& view, const std::string& clip) {
    // A plain image or an empty layer yields null here and counts as not showing the clip.
    // Comparing base textures accepts any frame of the clip, whether it stands still or plays.
    auto* mc = dynamic_cast<const platform::MovieClip*>(view.picture());
    auto ref = Atlases::getClip(clip);
    return mc && ref && mc->texture().sameBase(ref->texture());
}
bool still(const CellLayerBase& view) {
    // An empty layer is not still: there has to be a picture and no running clip.
    return view.picture() && !view.playingClip();
}

}  // namespace

class CellLayerViewsTest : public ViewFixture {
  protected:
    void SetUp() override {
        ViewFixture::SetUp();
        // Loads the break clips. The fixture for missing clips at the end of the file leaves this
        // step out.
        loadBoardGraphics();
    }
    // The extra 17 ms step past the clip's last frame, so that the follow-up picture is in place.
    void endClip() { d().stepMs(BOARD_CLIP_MS + 17); }
};

TEST_F(CellLayerViewsTest, AnIronTileBreaksIntoATile) {
    // In these grids the number after the slash is the code of the cell's layer, here the iron
    // tile, 11.
    OneCell c(stage(), "1/11");
    ASSERT_TRUE(shows(*c.first, "TileIron"));
    EXPECT_TRUE(still(*c.first));

    c.hit();
    EXPECT_EQ(host->counts, (std::vector<std::pair<int, int>>{{11, 1}}));
    EXPECT_EQ(host->total, 800);
    EXPECT_EQ(newPlays(), (std::vector<std::string>{"IronTileOut1"}));
    EXPECT_TRUE(c.first->playingClip());
    // The view already has the new type although the iron tile's clip is still on show.
    EXPECT_EQ(c.first->type(), StaticData::CELL_TILE);
    endClip();
    EXPECT_TRUE(shows(*c.first, "Tile"));
    EXPECT_TRUE(still(*c.first));
    EXPECT_EQ(c.first->playingClip(), nullptr);
    EXPECT_EQ(host->clock->size(), 0u) << "a still clip is on no clock";
}

TEST_F(CellLayerViewsTest, AnIronTileHitTwiceDuringItsClipEndsWithNoFirstLayer) {
    OneCell c(stage(), "1/11");
    c.hit();
    d().stepMs(50);
    // Discards the first hit's sound, so that the next check sees the second one alone.
    newPlays();
    c.hit();
    // Both hits count, each under the code it broke: first 11, then the tile 10 beneath it, at 800
    // points apiece.
    EXPECT_EQ(host->counts, (std::vector<std::pair<int, int>>{{11, 1}, {10, 1}}));
    EXPECT_EQ(host->total, 1600);
    EXPECT_EQ(newPlays(), (std::vector<std::string>{"TileOut2"})) << "at once, not at the clip's end";
    ASSERT_TRUE(shows(*c.first, "TileIron")) << "the running clip plays on";
    EXPECT_TRUE(c.first->playingClip());
    endClip();
    EXPECT_EQ(c.first->picture(), nullptr);
    EXPECT_EQ(c.first->type(), -1);
}

TEST_F(CellLayerViewsTest, PlatinumBreaksToGoldToEarthToNothing) {
    OneCell c(stage(), "1/102");
    std::vector<std::string> clips;
    // The codes step down from 102 over 101 to 100 and then to nothing, at 500 points a hit. The
    // plays are left uncollected in the loop and compared in one list at the end.
    for (const char* clip : {"Platinum", "Gold", "Ground"}) {
        EXPECT_TRUE(shows(*c.third, clip));
        c.hit();
        EXPECT_TRUE(shows(*c.third, clip) && c.third->playingClip()) << clip;
        endClip();
        endPlays();
    }
    EXPECT_EQ(host->counts, (std::vector<std::pair<int, int>>{{102, 1}, {101, 1}, {100, 1}}));
    EXPECT_EQ(host->total, 1500);
    EXPECT_EQ(newPlays(), (std::vector<std::string>{"PlatinumOut1", "GoldOut1", "EarthOut1"}));
    EXPECT_EQ(c.third->picture(), nullptr);
    EXPECT_TRUE(c.first->picture() == nullptr) << "the first layer counted none of it";
}

TEST_F(CellLayerViewsTest, ColumnPiecesCrackSilentlyAndCrackedOnesGoWithTheirSound) {
    struct Case {
        int code;
        const char* clip;
        const char* sound;  // "" none
        const char* after;  // the clip shown still afterwards, "" none
    };
    // A whole piece moves to its cracked code, 104 to 105 and 106 to 107, and stays on the board.
    // Codes 103, 105 and 107 leave nothing behind.
    const Case cases[] = {{104, "ColumnMidNormal", "", "ColumnMidCracked"},
                          {106, "ColumnBase", "", "ColumnBaseCracked"},
                          {103, "ColumnTop", "Column1", ""},
                          {105, "ColumnMidCracked", "Column2", ""},
                          {107, "ColumnBaseCracked", "Column3", ""}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        // The host adds up over the whole test, so each case starts it from zero.
        host->counts.clear();
        host->total = 0;
        OneCell c(stage(), "_/" + std::to_string(k.code));
        c.hit();
        // An empty string in the table stands for silence and becomes an empty list.
        EXPECT_EQ(newPlays(), k.sound[0] ? std::vector<std::string>{k.sound} : std::vector<std::string>{});
        EXPECT_TRUE(shows(*c.third, k.clip) && c.third->playingClip());
        endClip();
        endPlays();
        if (k.after[0]) {
            EXPECT_TRUE(shows(*c.third, k.after) && still(*c.third));
        } else {
            EXPECT_EQ(c.third->picture(), nullptr);
        }
        EXPECT_EQ(host->counts, (std::vector<std::pair<int, int>>{{k.code, 1}}));
        EXPECT_EQ(host->total, 200);
    }
}

TEST_F(CellLayerViewsTest, SpreadingLayersArriveWithTheirOwnSound) {
    // Ice onto a tiled cell: only the third layer sounds.
    {
        OneCell c(stage(), "1/10");
        // A new type shows its still picture at once, with no clip before it and no points.
        c.cell.setNewCellType(StaticData::CELL_ICE);
        EXPECT_TRUE(shows(*c.third, "Ice") && still(*c.third));
        EXPECT_TRUE(shows(*c.first, "Tile"));
        EXPECT_EQ(newPlays(), (std::vector<std::string>{"IceIn1"}));
    }
    // A tile onto a plain cell.
    {
        OneCell c(stage(), "1");
        c.cell.setNewCellType(StaticData::CELL_TILE);
        EXPECT_TRUE(shows(*c.first, "Tile") && still(*c.first));
        EXPECT_EQ(newPlays(), (std::vector<std::string>{"TileIn2"}));
    }
    // Oil onto a plain cell.
    {
        OneCell c(stage(), "1");
        c.cell.setNewCellType(StaticData::CELL_OIL);
        EXPECT_TRUE(shows(*c.third, "Oil"));
        EXPECT_EQ(newPlays(), (std::vector<std::string>{"OilIn"}));
    }
    EXPECT_TRUE(host->counts.empty());
}

TEST_F(CellLayerViewsTest, ABrokenLayerPopsItsPointsUpLaterAndLowerOverTheCell) {
    OneCell c(stage(), "1/100");
    // The screen stands off the origin, so a popup placed in stage coordinates would land in the
    // wrong spot.
    host->screen->setPosition(-50, 20);
    c.hit();
    const PopupScore* popup = c.third->lastPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->parent(), host->screen);
    EXPECT_EQ(popup->textField()->text(), "500");
    EXPECT_EQ(popup->textField()->fontName(), "Bookman_5");
    // The cell's centre on the screen is (250, 350); the level screen stands at (-50, 20).
    EXPECT_FLOAT_EQ(popup->x(), 300);
    // 250 + 50 = 300 and 350 - 20 = 330. The drop is added because a broken layer's popup starts
    // with a delay.
    EXPECT_FLOAT_EQ(popup->y(), 330 + PopupScore::DELAYED_DROP);
}

TEST_F(CellLayerViewsTest, CoveredCellsTakeTouchesAndBoosterBreakableOnesLetThemThrough) {
    const std::pair<const char*, bool> cases[] = {{"_/100", true},  {"_/101", true},  {"_/104", true},
                                                  {"_/111", true},  {"1/108", false}, {"1/109", false},
                                                  {"_/110", false}, {"_/105", false}};
    for (auto [grid, takes] : cases) {
        OneCell c(stage(), grid);
        EXPECT_EQ(c.third->touchable(), takes) << grid;
        auto* picture = const_cast<platform::DisplayObject*>(c.third->picture());
        // The const is cast away just to hand the picture to the helper that finds its centre.
        ASSERT_TRUE(picture) << grid;
        auto* hit = stage().hitTest(platform::TestDriver::centreOf(picture));
        // Tests an actual hit as well as the flag: when the layer lets touches through, the hit
        // may be something beneath it or nothing.
        EXPECT_EQ(hit && hit->isInside(c.third), takes) << grid;
    }
    // A cracked column piece broken off leaves nothing to take touches.
    OneCell c(stage(), "_/104");
    // One hit turns 104 into 105, which the table lists among the codes that let touches through.
    c.hit();
    endClip();
    EXPECT_FALSE(c.third->touchable());
}

TEST_F(CellLayerViewsTest, HolesStayInvisibleAndSpawnCellsShowTheirArrow) {
    OneCell hole(stage(), "#");
    EXPECT_FALSE(hole.first->visible());
    // Selecting a hole must not bring it into view.
    hole.first->setActive(true);
    EXPECT_FALSE(hole.first->visible());

    OneCell spawn(stage(), "1/3");
    ASSERT_TRUE(spawn.top->arrow());
    // Both arrows are centred in the cell of 100: 32 + 36 / 2 = 50 here, and 28 + 44 / 2 = 50 for
    // the trolley.
    EXPECT_FLOAT_EQ(spawn.top->arrow()->width(), 36);
    EXPECT_FLOAT_EQ(spawn.top->arrow()->x(), 32);
    EXPECT_FLOAT_EQ(spawn.top->arrow()->y(), 0);

    OneCell trolley(stage(), "1/4");
    ASSERT_TRUE(trolley.top->arrow());
    EXPECT_FLOAT_EQ(trolley.top->arrow()->width(), 44) << "the trolley's arrow only";
    EXPECT_FLOAT_EQ(trolley.top->arrow()->x(), 28);

    OneCell plain(stage(), "1");
    EXPECT_EQ(plain.top->arrow(), nullptr);
    // The highlight lies beneath the layer picture and shows only when selected.
    OneCell tile(stage(), "1/10");
    EXPECT_FALSE(tile.first->highlighted());
    tile.first->setActive(true);
    EXPECT_TRUE(tile.first->highlighted());
    // The picture is the last child and so covers the highlight.
    EXPECT_EQ(tile.first->childIndex(tile.first->picture()), tile.first->numChildren() - 1);
}

TEST_F(CellLayerViewsTest, LayerTexturesTurnAndFlipAsTheirCodesAsk) {
    constexpr float q = std::numbers::pi_v<float> / 2;
    struct Case {
        int code;
        float sx, sy, rot;
    };
    // Codes 12 and 18 flip top to bottom, 17 flips left to right, 19 does both and 15 takes a
    // quarter turn. The pivot of 50, the middle of the cell, keeps a turned or flipped texture
    // within its cell.
    const Case cases[] = {{12, 1, -1, 0}, {13, 1, 1, 0},  {14, 1, 1, 0},   {15, 1, 1, q},  {16, 1, 1, 0},
                          {17, -1, 1, 0}, {18, 1, -1, 0}, {19, -1, -1, 0}, {100, 1, 1, 0}, {113, 1, 1, 0}};
    for (const Case& k : cases) {
        auto img = CellLayerBase::getImages(k.code);
        ASSERT_TRUE(img) << k.code;
        EXPECT_EQ(img->scaleX(), k.sx) << k.code;
        EXPECT_EQ(img->scaleY(), k.sy) << k.code;
        EXPECT_FLOAT_EQ(img->rotation(), k.rot) << k.code;
        EXPECT_FLOAT_EQ(img->pivotX(), 50);
    }
    // Codes without a layer texture yield nothing, including the neighbours 20, 99 and 114 of
    // codes that have one.
    for (int code : {0, 1, 2, 3, 4, 20, 99, 114, 1000, 1001})
        EXPECT_FALSE(CellLayerBase::getImages(code)) << code;
}

TEST_F(CellLayerViewsTest, DestroyingAViewEndsItsClipItsPopupAndTheRecordsLinks) {
    OneCell c(stage(), "1/11");
    c.hit();
    ASSERT_TRUE(c.first->playingClip());
    ASSERT_TRUE(c.first->lastPopup());
    // The views are destroyed mid-clip, with the popup still waiting for its start, so both have
    // to be cancelled.
    c.first->destroyCell();
    c.third->destroyCell();
    c.top->destroyCell();
    d().stepMs(20);
    EXPECT_EQ(host->clock->size(), 0u);
    EXPECT_EQ(host->screen->numChildren(), 0) << "the popup went with its view";
    EXPECT_EQ(c.layer->numChildren(), 0);
    // An id of -1 means that the record no longer points to a place on the board or to a piece.
    EXPECT_EQ(c.cell.id(), -1);
    EXPECT_EQ(c.cell.speckId, -1);
    d().stepMs(1000);
    EXPECT_EQ(host->screen->numChildren(), 0) << "nor does its delayed start come back";
}

// Without break clips a code stands for itself by its texture and changes at once.
using CellLayerWithoutClipsTest = ViewFixture;

TEST_F(CellLayerWithoutClipsTest, TexturesStandInForMissingClipsAndChangeAtOnce) {
    picture("kolona_4", 100, 100);
    picture("kolona_2", 100, 100);
    picture("kolona_1", 100, 100);
    OneCell top(stage(), "_/103");
    ASSERT_TRUE(top.third->picture());
    // Where no offset applies the texture lies at 50; this column top is set 6 lower, at 56.
    EXPECT_FLOAT_EQ(top.third->picture()->y(), 56);
    top.hit();
    // No time is stepped after the hit: without a clip there is nothing to wait for.
    EXPECT_EQ(top.third->picture(), nullptr);
    EXPECT_EQ(newPlays(), (std::vector<std::string>{"Column1"}));

    OneCell base(stage(), "_/106");
    // The whole base is set 7 higher, at 43, and loses that offset when it cracks.
    EXPECT_FLOAT_EQ(base.third->picture()->y(), 43);
    base.hit();
    EXPECT_FLOAT_EQ(base.third->picture()->y(), 50) << "the cracked base has no offset";
    // 200 points for the column top and 200 for the base.
    EXPECT_EQ(host->total, 400);
}
