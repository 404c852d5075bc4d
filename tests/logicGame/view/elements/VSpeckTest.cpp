/*
 * Checks that the view of a board piece follows its model. A test builds a small board from a
 * string of piece codes, acts on the model through speck(row, column), then reads the look from
 * view(row, column) and the side effects from the host, the panels, the log and the played sounds.
 * In the codes below 100 the last digit is the colour and the digit before it the kind. Flights
 * and flips are advanced by hand with stepMs, so checks can stand just before and just after the
 * moment something must happen.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "AppLog.h"
#include "UI/elements/ProportionTextField.h"
#include "logicGame/data/helpers/AddMovesHelper.h"
#include "logicGame/view/PieceFixture.h"
#include "logicGame/view/animations/BarrelAnimation.h"
#include "logicGame/view/animations/BombBlowAnimation.h"
#include "logicGame/view/animations/ConvertAnimation.h"
#include "logicGame/view/animations/FlameWickAnimation.h"
#include "logicGame/view/animations/PopupScore.h"
#include "logicGame/view/animations/PromotionText.h"
#include "logicGame/view/elements/SpeckAddedMoves.h"
#include "logicGame/view/elements/SpeckCounter.h"
#include "platform/display/Image.h"
#include "platform/tween/Juggler.h"

namespace {
// Entry k - 1 is the picture number for colour k: colour 3 takes index 2, which holds 2, so code 3
// is drawn with color_2.
const nlohmann::json COLOURS = {{"colors", {6, 4, 2, 1, 3, 5}}};
// Badges on every new plain piece.
const nlohmann::json BADGES = {{"move_chip_spawn", {{"dencity", 0}, {"max", 10}, {"count", 10}}}};

// Builds the argument of conversion(): the points it brings and the code the piece turns into.
DeletedInfo scored(int points, int newCode = -1) {
    DeletedInfo d;
    d.score = points;
    d.type = newCode;
    return d;
}
}  // namespace

using VSpeckTest = PieceFixture;

// Codes ending in 3 must all show pictures ending in _2 under this order, while 50, 201 and 202
// have pictures without a colour number.
TEST_F(VSpeckTest, TexturesByKindInTheLevelsColourOrder) {
    nlohmann::json record = {{"colors", {6, 4, 2, 1, 3, 5}}};
    struct Case {
        int code;
        const char* img;
        const char* img2;  // "" for none
        float rotation = 0;
    };
    // Codes 13 and 23 share line_2 and are told apart by rotation alone, so the angle is checked
    // along with the texture.
    const float quarter = std::numbers::pi_v<float> / 2;
    const Case cases[] = {
        {3, "color_2", ""},        {13, "line_2", ""},        {23, "line_2", "", quarter},
        {33, "bomb_2", "rockets"}, {43, "bomb_2", "rockets"}, {50, "prism", ""},
        {63, "chest_2", ""},       {73, "bochka_2", ""},      {83, "color_2", "crude_brilliant"},
        {93, "cube_2", ""},        {201, "trolley", ""},      {202, "peschanik", ""},
    };
    for (const Case& c : cases) {
        VSpeck::Images images = VSpeck::getImages(c.code, &record);
        EXPECT_TRUE(shows(images.img.get(), c.img)) << c.code;
        // A missing image yields -1, which matches neither 0 nor a quarter turn, so the row fails
        // without a null pointer being followed.
        EXPECT_FLOAT_EQ(images.img ? images.img->rotation() : -1, c.rotation) << c.code;
        // An empty name is a demand too: the second image must then be null, not merely go
        // unchecked.
        if (*c.img2)
            EXPECT_TRUE(shows(images.img2.get(), c.img2)) << c.code;
        else
            EXPECT_EQ(images.img2, nullptr) << c.code;
    }
    // Without a level record the colours are drawn as they are: target icons outside a level.
    EXPECT_TRUE(shows(VSpeck::getImages(3).img.get(), "color_3"));
    EXPECT_EQ(AppLog::text().find("Type not exist"), std::string::npos);
}

TEST_F(VSpeckTest, CombinationCodesHaveNoPicturesAndSaySoButCodeZeroIsQuiet) {
    for (int code : {0, 101, 111, 121, 131, 141, 150}) {
        // Cleared before each lookup, so a message found below belongs to this code and not to an
        // earlier one.
        AppLog::clear();
        VSpeck::Images images = VSpeck::getImages(code);
        EXPECT_FALSE(images.img || images.img2) << code;
        const bool logged =
            AppLog::text().find("[VSpeck] getImages :: Type not exist !!!!!!!!!!!!!!!") != std::string::npos;
        // Code 0 gives no images either, but it must not log; the other codes in the list must.
        EXPECT_EQ(logged, code != 0) << code;
    }
}

TEST_F(VSpeckTest, ALevelsColourOrderAlsoColoursThePiecesPoints) {
    build("3 1 2", COLOURS);
    VSpeck& piece = view(0, 0);
    EXPECT_TRUE(shows(piece.img(), "color_2"));
    // The piece converts to its own code 3, so the colour stays and the popup can be compared with
    // the picture: both must use number 2.
    speck(0, 0).conversion(scored(40, 3));
    ASSERT_EQ(host->screen->numChildren(), 2);
    auto* popup = dynamic_cast<PopupScore*>(host->screen->childAt(1));
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->textField()->fontName(), "Bookman_2");
    EXPECT_EQ(host->total, 40);
}

// The decoration's offset and angle depend on the kind: of the three wicks, the one on code 11 is
// turned back by a quarter.
TEST_F(VSpeckTest, DecorationsByKindAboveTheImagesAndBelowTheBadges) {
    build("71 31 21 11 41 1");
    struct Case {
        int column;
        const char* type;  // "" for none
        float x, y, rotation;
    };
    const Case cases[] = {{0, "BarrelAnimation", 23, -26, 0},
                          {1, "FlameWickAnimation", -38, 10, 0},
                          {2, "FlameWickAnimation", -34, -20, 0},
                          {3, "FlameWickAnimation", -20, 34, -std::numbers::pi_v<float> / 2},
                          {4, "", 0, 0, 0},
                          {5, "", 0, 0, 0}};
    for (const Case& c : cases) {
        const VSpeck& piece = view(0, c.column);
        const ISpeckAnimation* deco = piece.decoration();
        if (!*c.type) {
            EXPECT_EQ(deco, nullptr) << c.column;
            continue;
        }
        ASSERT_TRUE(deco) << c.column;
        EXPECT_STREQ(deco->typeName(), c.type);
        EXPECT_FLOAT_EQ(deco->x(), c.x);
        EXPECT_FLOAT_EQ(deco->y(), c.y);
        EXPECT_FLOAT_EQ(deco->rotation(), c.rotation);
        const int images = piece.img2() ? 2 : 1;
        // Images fill the lowest child slots, so the decoration's index equals their number: 1
        // behind a single image, 2 behind a pair.
        EXPECT_EQ(piece.childIndex(deco), images) << c.column;
    }
    const VSpeck& barrel = view(0, 0);
    // The fuse badge is optional here, because a barrel with a fuse of 0 has none; the order is
    // checked if it exists.
    if (barrel.counterBadge()) {
        EXPECT_GT(barrel.childIndex(barrel.counterBadge()), barrel.childIndex(barrel.decoration()));
    }
}

// A chest starts with three lives, and its badge text must change with each removeLife() without
// the piece being rebuilt by the test.
TEST_F(VSpeckTest, ChestAndFuseBadgesFollowTheirRecords) {
    build("61 2 3\n71 3 1", BADGES);
    VSpeck& chest = view(0, 0);
    ASSERT_TRUE(chest.livesBadge()) << "a chest of the starting board has its lives too";
    EXPECT_EQ(chest.livesBadge()->text()->text(), "3");
    EXPECT_TRUE(PromotionText::queued().empty()) << "but raises no notice";
    speck(0, 0).removeLife();
    EXPECT_EQ(chest.livesBadge()->text()->text(), "2");
    speck(0, 0).removeLife();
    EXPECT_EQ(chest.livesBadge()->text()->text(), "1");
    EXPECT_EQ(chest.addedMovesBadge(), nullptr) << "a chest never carries extra moves";

    // A barrel whose fuse is 0 when its look is built has no fuse badge.
    const VSpeck& barrel = view(1, 0);
    EXPECT_EQ(barrel.counterBadge() != nullptr, speck(1, 0).gameCounter() > 0);

    // A chest made during play raises the notice.
    speck(0, 1).create(0, 1, 62);
    EXPECT_EQ(PromotionText::queued(), std::vector<int>{PromotionText::CHEST_ON_FIELD});
    ASSERT_TRUE(view(0, 1).livesBadge());
}

// Follows one badge from creation through a rebuild and its flight to the counter. The moves are
// credited on arrival, not when the piece is deleted.
TEST_F(VSpeckTest, OnlyNewPlainPiecesGetTheBadgeAndItsMovesComeWhenItsFlightEnds) {
    build("1 2 3\n2 3 1", BADGES);
    EXPECT_EQ(view(0, 0).addedMovesBadge(), nullptr) << "never on the starting board";
    speck(0, 1).create(0, 1, 31);
    EXPECT_EQ(view(0, 1).addedMovesBadge(), nullptr) << "never on a special piece";
    speck(0, 0).create(0, 0, 4);
    VSpeck& piece = view(0, 0);
    const SpeckAddedMoves* badge = piece.addedMovesBadge();
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->type(), 4);
    EXPECT_EQ(badge->text()->text(), "+2");
    EXPECT_EQ(piece.childIndex(badge), piece.numChildren() - 1) << "on top";
    // A piece's origin is the centre of its 100-unit cell, so the right edge is at 50 and the top
    // at -50.
    EXPECT_FLOAT_EQ(badge->x() + badge->width(), 50) << "in the cell's top-right corner";
    EXPECT_FLOAT_EQ(badge->y(), -50);
    EXPECT_EQ(AddMovesHelper::quota().liveCount(), 1);

    // Code 34 is a bomb. Created as one, the piece would get no badge, but a plain piece that
    // turns into one keeps the badge it has, still above the new images.
    speck(0, 0).conversion(scored(0, 34));
    EXPECT_EQ(piece.addedMovesBadge(), badge) << "it stays through a rebuild";
    EXPECT_EQ(piece.childIndex(badge), piece.numChildren() - 1);

    speck(0, 0).deleteSpeck(DeletedInfo{});
    EXPECT_EQ(badge->parent(), panels->moves) << "it flies in the moves panel";
    // 483 ms is short of the 500 ms flight; the next 17 ms complete it exactly.
    d().stepMs(483);
    EXPECT_TRUE(panels->added.empty()) << "not before its 0.5 s flight ends";
    d().stepMs(17);
    EXPECT_EQ(panels->added, std::vector<int>{2});
    EXPECT_EQ(piece.addedMovesBadge(), nullptr);
    // A badge counts against the quota from creation until its flight ends, so a finished flight
    // must give its place back.
    EXPECT_EQ(AddMovesHelper::quota().liveCount(), 0);
}

TEST_F(VSpeckTest, OnATimedLevelTheBadgeBringsFiveSeconds) {
    // BADGES is shared and constant, so the limits are set on a copy.
    nlohmann::json timed = BADGES;
    timed["move_limit"] = 0;
    timed["time_limit"] = 60;
    build("1 2 3\n2 3 1", timed);
    speck(0, 0).create(0, 0, 4);
    ASSERT_TRUE(view(0, 0).addedMovesBadge());
    EXPECT_EQ(view(0, 0).addedMovesBadge()->text()->text(), "+5s");
    speck(0, 0).deleteSpeck(DeletedInfo{});
    d().stepMs(520);
    EXPECT_EQ(panels->added, std::vector<int>{5});
}

TEST_F(VSpeckTest, EndingTheLevelDuringTheBadgesFlightAddsNothing) {
    build("1 2 3\n2 3 1", BADGES);
    speck(0, 0).create(0, 0, 4);
    speck(0, 0).deleteSpeck(DeletedInfo{});
    // The flight is cut at 200 ms of 500. The later 500 ms go well past its planned end, so a
    // surviving callback would have added moves by then.
    d().stepMs(200);
    field.reset();
    d().stepMs(500);
    EXPECT_TRUE(panels->added.empty());
    EXPECT_EQ(panels->moves->numChildren(), 1) << "only the counter field is left";
    EXPECT_EQ(AddMovesHelper::quota().liveCount(), 0);
    // A flight tween left behind would make this count larger.
    EXPECT_EQ(d().juggler().size(), 1u);
}

TEST_F(VSpeckTest, ConversionsRebuildTheLookWithTheirEffectsSoundsAndPoints) {
    build("1 2 3 4\n2 3 4 1");
    struct Case {
        int column;
        int code;
        const char* sound;  // "" for none
    };
    const Case cases[] = {{0, 41, "BoomSquare1"},
                          {1, 50, "PrismaticBombCreation2"},
                          {2, 33, "SquareBombCreation1"},
                          {3, 24, "LineBombCreation2"}};
    for (const Case& c : cases) {
        const DeletedInfo info = scored(c.code == 50 ? 0 : 120, c.code);
        // Drops the sounds recorded so far, so that the call after the conversion returns this
        // conversion's sound alone.
        newPlays();
        speck(0, c.column).conversion(info);
        const VSpeck& piece = view(0, c.column);
        EXPECT_EQ(piece.type(), c.code);
        EXPECT_EQ(newPlays(), std::vector<std::string>{c.sound}) << c.code;
    }
    // A bomb's first blast: a dynamite without rockets or wick, the first blast clip over it.
    const VSpeck& dynamite = view(0, 0);
    EXPECT_TRUE(shows(dynamite.img(), "bomb_1"));
    EXPECT_EQ(dynamite.img2(), nullptr);
    EXPECT_EQ(dynamite.decoration(), nullptr);
    ASSERT_TRUE(dynamite.oneShotEffect());
    EXPECT_STREQ(dynamite.oneShotEffect()->typeName(), "BombBlowAnimation");
    EXPECT_TRUE(view(0, 2).decoration()) << "a new bomb has its wick";
    // Three conversions bring 120 each and the prism brings 0, so the total is 360.
    EXPECT_EQ(host->total, 3 * 120);
}

TEST_F(VSpeckTest, ABoxScoresTenAndAGemLosesOnlyItsStone) {
    build("91 81 2");
    // The plain code is written to the model before convertBox(), and the rebuilt view then shows
    // that code's picture, color_1.
    game().speck(game().getCell(0, 0)->speckId)->type = 1;
    speck(0, 0).convertBox();
    const VSpeck& box = view(0, 0);
    EXPECT_TRUE(shows(box.img(), "color_1"));
    ASSERT_TRUE(box.oneShotEffect());
    // The cast is unchecked: it relies on both conversions here using a ConvertAnimation as their
    // one-shot effect.
    EXPECT_TRUE(isClip(static_cast<const ConvertAnimation*>(box.oneShotEffect())->mc(), "Box"));
    EXPECT_EQ(newPlays(), std::vector<std::string>{"PlasticBoxOut1"});
    EXPECT_EQ(host->total, 10);
    EXPECT_EQ(childrenOf(*host->screen, "PopupScore").size(), 1u);

    VSpeck& gem = view(0, 1);
    platform::Image* main = gem.img();
    speck(0, 1).type = 1;
    speck(0, 1).convertGem();
    // Pointers are compared, not textures: the same Image object must survive, with just the
    // second image, the stone, removed.
    EXPECT_EQ(gem.img(), main) << "the gem and the plain piece share the main image";
    EXPECT_EQ(gem.img2(), nullptr);
    EXPECT_EQ(gem.type(), 1);
    EXPECT_TRUE(isClip(static_cast<const ConvertAnimation*>(gem.oneShotEffect())->mc(), "RoughStone"));
    EXPECT_EQ(newPlays(), std::vector<std::string>{"RoughStoneOut2"});
    EXPECT_EQ(host->total, 10) << "a gem's conversion scores nothing";
}

// A flip lasts 400 ms: the old image narrows to nothing in 200 ms, the view is rebuilt, and the
// new image widens in the next 200. Code 1 comes first because the piece already has it and must
// flip all the same.
TEST_F(VSpeckTest, AReshuffleFlipsThePieceEvenToItsOwnCode) {
    build("1 2 3");
    for (const int code : {1, 5}) {
        speck(0, 0).remixType(code);
        VSpeck& piece = view(0, 0);
        d().stepMs(100);
        EXPECT_NEAR(piece.img()->scaleX(), 0.5, 0.05) << code;
        d().stepMs(100);
        EXPECT_EQ(piece.type(), code) << "rebuilt when edge-on";
        // img() is read afresh after the rebuild, so this is the new image, which has to start at
        // zero width.
        EXPECT_FLOAT_EQ(piece.img()->scaleX(), 0);
        d().stepMs(200);
        EXPECT_FLOAT_EQ(piece.img()->scaleX(), 1) << code;
    }
    EXPECT_TRUE(shows(view(0, 0).img(), "color_5"));
}

TEST_F(VSpeckTest, AKeylessEventPutsThePieceOnItsCellAndKeepsItsLook) {
    build("1 2 3");
    VSpeck& piece = view(0, 1);
    platform::Image* main = piece.img();
    // Moves the view far off first, so that standing on the cell afterwards can come only from the
    // event.
    piece.setPosition(-300, 900);
    speck(0, 1).changePlace(0, 2);
    // Column 2 has its centre at 2 * 100 + 50 = 250, and row 0 at 50.
    EXPECT_FLOAT_EQ(piece.x(), 250);
    EXPECT_FLOAT_EQ(piece.y(), 50);
    EXPECT_EQ(piece.img(), main);
    speck(0, 1).remove();
    speck(0, 1).changePlace(-1, -1);
    EXPECT_FLOAT_EQ(piece.x(), 250) << "a piece off the board stays";
}

// The model may remove a piece while its flip runs (the reshuffle at the end of a turn, then the
// level's last bombs at once): its view stays empty on the cell it left, as every removed piece's.
TEST_F(VSpeckTest, APieceRemovedDuringItsFlipIsNotRebuiltOnItsFormerCell) {
    build("1 2 3");
    VSpeck& piece = view(0, 0);
    platform::Image* img = piece.img();
    speck(0, 0).remixType(5);
    d().stepMs(100);
    speck(0, 0).deleteSpeck(DeletedInfo{});
    // 100 + 150 ms passes the flip's middle at 200 ms, where a flip still running would have
    // rebuilt the view.
    d().stepMs(150);
    EXPECT_EQ(piece.img(), nullptr) << "no new look at the flip's middle";
    EXPECT_TRUE(childrenOf(piece, "Image").empty());
    ASSERT_TRUE(piece.flying());
    EXPECT_EQ(img->parent(), piece.flying());
    // The image was about half its width when the flip was cut, so its scale must have been set
    // back to 1.
    EXPECT_FLOAT_EQ(img->scaleX(), 1) << "the cut flip leaves the flying image whole";
}
