/*
 * Checks how a grid of cells gets its frame, in three stages: the border flags worked out for each
 * cell, the pieces with picture, flips and area made from them, and the objects that drawing puts
 * into a layer. Grids are written as text with # for a hole, and flags come row by row, so in a 3
 * by 3 grid index 5 is row 1, column 2.
 */
#include <gtest/gtest.h>

#include <string>

#include "logicGame/view/FieldDrawer.h"
#include "logicGame/view/ViewFixture.h"
#include "platform/display/Image.h"

namespace {

// The flags that are set, in declaration order: "t l lte ...".
std::string names(const FieldDrawer::Borders& f) {
    // The expected strings below depend on this order.
    const std::pair<bool, const char*> all[] = {
        {f.t, "t"},       {f.b, "b"},       {f.l, "l"},       {f.r, "r"},      {f.lte, "lte"}, {f.rte, "rte"},
        {f.lbe, "lbe"},   {f.rbe, "rbe"},   {f.lti, "lti"},   {f.rti, "rti"},  {f.lbi, "lbi"}, {f.rbi, "rbi"},
        {f.ltit, "ltit"}, {f.rtit, "rtit"}, {f.ltib, "ltib"}, {f.rtib, "rtib"}};
    std::string out;
    for (auto [on, name] : all)
        if (on) out += (out.empty() ? "" : " ") + std::string(name);
    return out;
}

// One string for each cell, holes included; a cell without flags gives an empty string.
std::vector<std::string> flagsOf(std::string_view grid) {
    ViewBoard board(grid);
    std::vector<std::string> out;
    for (const auto& f : FieldDrawer::getBorderTypes(board.game())) out.push_back(names(f));
    return out;
}

// Returns the first match, or null. The pointer leads into the given vector, so callers keep that
// vector in a variable.
const FieldDrawer::Piece* find(const std::vector<FieldDrawer::Piece>& pieces, std::string_view picture,
                               bool flipX, bool flipY) {
    for (const auto& p : pieces)
        if (p.picture == picture && p.flipX == flipX && p.flipY == flipY) return &p;
    return nullptr;
}

}  // namespace

using FieldDrawerTest = ViewFixture;

TEST_F(FieldDrawerTest, OneCellIsFramedAllRound) {
    // With no neighbours, all four sides and all four outer corners are set.
    EXPECT_EQ(flagsOf("1"), (std::vector<std::string>{"t b l r lte rte lbe rbe"}));
}

TEST_F(FieldDrawerTest, ARectangleIsFramedOnlyAlongItsOutside) {
    // Sides and corners appear only where a neighbour is missing, so the middle cell has none.
    EXPECT_EQ(flagsOf(R"(
        1 2 3
        2 3 1
        3 1 2)"),
              (std::vector<std::string>{"t l lte", "t", "t r rte",  //
                                        "l", "", "r",               //
                                        "b l lbe", "b", "b r rbe"}));
}

TEST_F(FieldDrawerTest, AHoleGetsInnerCornersAndShortensTheStripsBesideIt) {
    EXPECT_EQ(flagsOf(R"(
        1 2 3
        2 # 1
        3 1 2)"),
              (std::vector<std::string>{"t l lte", "t b lbi rbi", "t r rte",   //
                                        "l r ltit rtib", "", "l r rtit ltib",  //
                                        "b l lbe", "t b lti rti", "b r rbe"}));

    ViewBoard board(R"(
        1 2 3
        2 # 1
        3 1 2)");
    const auto flags = FieldDrawer::getBorderTypes(board.game());
    const float C = Dimansion::CELL_CORNER_INTERNAL;
    // The cell left of the hole: its right strip starts below the upper inner corner and, for the
    // lower one, moves a pixel up and left and ends short of it.
    const auto left = FieldDrawer::piecesOf(flags[3], 1, 0);
    const auto* r = find(left, "external_border_v", false, false);
    ASSERT_TRUE(r);
    // The strip runs from y 99 + C to 201 - C: one pixel more at each end than the 100 - 2 C left
    // between two corners of size C.
    EXPECT_EQ(r->area, (platform::Rect{99, 100 + C - 1, 15, 100 - 2 * C + 2}));
    // The cell right of the hole: its left strip, flipped, likewise.
    const auto right = FieldDrawer::piecesOf(flags[5], 1, 2);
    const auto* l = find(right, "external_border_v", true, false);
    ASSERT_TRUE(l);
    // Mirrors the other side: 186 + 15 = 201, one pixel into the cell that starts at x 200.
    EXPECT_EQ(l->area, (platform::Rect{186, 100 + C - 1, 15, 100 - 2 * C + 2}));
    // Above the hole: the bottom strip between two inner corners, 2 C shorter and a pixel up.
    const auto above = FieldDrawer::piecesOf(flags[1], 0, 1);
    const auto* b = find(above, "external_border", false, true);
    ASSERT_TRUE(b);
    // Runs from x 100 + C to 200 - C, exactly between the two corners checked below.
    EXPECT_EQ(b->area, (platform::Rect{100 + C, 99, 100 - 2 * C, 15}));
    ASSERT_TRUE(find(above, "internal_corner", false, false));
    EXPECT_EQ(find(above, "internal_corner", false, false)->area, (platform::Rect{100, 100, C, C}));
    EXPECT_EQ(find(above, "internal_corner", true, false)->area, (platform::Rect{200 - C, 100, C, C}));
}

TEST_F(FieldDrawerTest, CellsTouchingAtACornerGetInnerCornersThere) {
    // Where the cells touch, the outer corner gives way to an inner one: rbi replaces rbe in the
    // first cell, lti replaces lte in the last. The holes carry no flags.
    EXPECT_EQ(flagsOf(R"(
        1 #
        # 1)"),
              (std::vector<std::string>{"t b l r lte rte lbe rbi ltit", "",  //
                                        "", "t b l r rte lbe rbe lti ltib"}));
}

TEST_F(FieldDrawerTest, PicturesGoBeneathWhatWasDrawnAndHolesHideTheirBackground) {
    for (const char* name :
         {"cell_bg", "external_border", "external_border_v", "external_corner", "internal_corner"})
        picture(name, 10, 10);
    ViewBoard board("1 #");
    platform::DisplayObjectContainer layer;
    // The layer owns the quad; the plain pointer serves to recognise it afterwards.
    auto* above = layer.addChild(std::make_unique<platform::Quad>(1, 1));
    FieldDrawer::draw(board.game(), layer);

    const auto pieces = FieldDrawer::piecesOf(FieldDrawer::getBorderTypes(board.game())[0], 0, 0);
    // The quad, a background for each of the two cells, and the pieces of cell 0; the hole adds no
    // frame.
    ASSERT_EQ(layer.numChildren(), 1 + 2 + int(pieces.size()));
    EXPECT_EQ(layer.childAt(layer.numChildren() - 1), above);
    // Backgrounds above the frame, the hole's hidden; each piece covers its area whatever its flips.
    auto* bg0 = layer.childAt(int(pieces.size()) + 1);
    // Later additions go beneath earlier ones, so the order is reversed: with n pieces, they take
    // 0 to n - 1, the hole's background n, the first cell's n + 1 and the quad n + 2.
    auto* bg1 = layer.childAt(int(pieces.size()));
    EXPECT_TRUE(bg0->visible());
    EXPECT_FALSE(bg1->visible());
    // Cells are 100 apart but backgrounds 102 wide, so neighbours overlap by two pixels.
    EXPECT_EQ(bg0->bounds(&layer), (platform::Rect{0, 0, 102, 102}));
    EXPECT_EQ(bg1->bounds(&layer), (platform::Rect{100, 0, 102, 102}));
    for (size_t k = 0; k < pieces.size(); ++k)
        EXPECT_EQ(layer.childAt(int(pieces.size() - 1 - k))->bounds(&layer), pieces[k].area) << k;
    // A left strip is mirrored.
    EXPECT_LT(layer.childAt(int(pieces.size()) - 3)->scaleX(), 0);
}
