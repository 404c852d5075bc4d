/*
 * Turns a board's pattern of real cells and holes into still pictures inside a container. draw
 * lays one square per cell, then createFieldBorders works in two passes: getBorderTypes reads the
 * model and flags the whole board, and piecesOf turns one cell's flags into placed, flipped
 * pictures. Everything goes in through addUnder at index 0, so what is added first ends up on top.
 * No state is kept between calls, so drawing twice into one container adds a second set.
 */
#include "logicGame/view/FieldDrawer.h"

#include "Dimansion.h"
#include "logicGame/data/GameData.h"
#include "managers/Atlases.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"

namespace {

constexpr std::string_view CELL_BG = "cell_bg";
constexpr std::string_view BORDER = "external_border";
constexpr std::string_view BORDER_V = "external_border_v";
constexpr std::string_view CORNER = "external_corner";
constexpr std::string_view INNER = "internal_corner";

// A picture stretched over an area and flipped about its centre, beneath everything before it.
void addUnder(platform::DisplayObjectContainer& container, std::string_view name, platform::Rect area,
              bool flipX = false, bool flipY = false, bool visible = true) {
    auto img = Atlases::getImageFromTexture(std::string(name));
    // A picture that cannot be found is left out, and the rest of the board is still drawn.
    if (!img) return;
    const float tw = img->texture().width(), th = img->texture().height();
    // An empty texture would make the scales below divide by zero.
    if (tw <= 0 || th <= 0) return;
    // With the pivot at the texture's centre, a negative scale mirrors the picture in place. A
    // texture 50 wide on an area 100 wide, flipped, gets a scaleX of -2 and still covers the same
    // area.
    img->setPivot(tw / 2, th / 2);
    img->setScaleX((flipX ? -1.f : 1.f) * area.width / tw);
    img->setScaleY((flipY ? -1.f : 1.f) * area.height / th);
    img->setPosition(area.x + area.width / 2, area.y + area.height / 2);
    img->setVisible(visible);
    img->setTouchable(false);
    container.addChildAt(std::move(img), 0);
}

}  // namespace

bool FieldDrawer::isCellCorrect(const GameData& model, int i, int j) {
    // Neighbour tests ask for index -1 and for one past the end. A null cell counts as a hole, so
    // the outer edge is framed like an inner one.
    const CellData* cell = model.getCell(i, j);
    return cell && !cell->isEmptyCell();
}

void FieldDrawer::draw(const GameData& model, platform::DisplayObjectContainer& container) {
    const float w = float(Dimansion::cellWidth()), h = float(Dimansion::cellHeight());
    // Each square is 2 larger than its cell each way, so it overlaps its right and lower
    // neighbours. A hole gets a square too, but a hidden one.
    for (int i = 0; i < model.rows(); ++i)
        for (int j = 0; j < model.cols(); ++j)
            addUnder(container, CELL_BG, {float(j) * w, float(i) * h, w + 2, h + 2}, false, false,
                     isCellCorrect(model, i, j));
    createFieldBorders(model, container);
}

std::vector<FieldDrawer::Borders> FieldDrawer::getBorderTypes(const GameData& model) {
    const int rows = model.rows(), cols = model.cols();
    std::vector<Borders> flags(size_t(rows) * size_t(cols));
    auto at = [&](int i, int j) -> Borders& { return flags[size_t(i) * size_t(cols) + size_t(j)]; };
    auto real = [&](int i, int j) { return isCellCorrect(model, i, j); };
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            if (!real(i, j)) continue;
            Borders& f = at(i, j);
            const bool w = real(i, j - 1), e = real(i, j + 1);
            if (!real(i - 1, j)) {
                f.t = true;
                const bool nw = real(i - 1, j - 1), ne = real(i - 1, j + 1);
                // An outer corner needs both the side and the diagonal to be holes. If the side
                // neighbour is real, the strip simply runs on into that cell's own.
                f.lte = !w && !nw;
                // With (1,1) and (0,0) real and (0,1) a hole, (1,1) gets lti and (0,0) gets ltit,
                // since its right strip meets the same inner corner. The write stays in range
                // because nw is true only for an existing cell.
                if (nw) f.lti = true, at(i - 1, j - 1).ltit = true;
                f.rte = !e && !ne;
                if (ne) f.rti = true, at(i - 1, j + 1).rtit = true;
            }
            f.l = !w;
            f.r = !e;
            if (!real(i + 1, j)) {
                f.b = true;
                const bool sw = real(i + 1, j - 1), se = real(i + 1, j + 1);
                f.lbe = !w && !sw;
                if (sw) f.lbi = true, at(i + 1, j - 1).rtib = true;
                f.rbe = !e && !se;
                if (se) f.rbi = true, at(i + 1, j + 1).ltib = true;
            }
        }
    }
    return flags;
}

std::vector<FieldDrawer::Piece> FieldDrawer::piecesOf(const Borders& f, int i, int j) {
    const float W = float(Dimansion::cellWidth()), H = float(Dimansion::cellHeight());
    const float B = float(Dimansion::propValue(Dimansion::CELL_BORDER));
    const float C = float(Dimansion::propValue(Dimansion::CELL_CORNER_INTERNAL));
    const float x = float(j) * W, y = float(i) * H;
    // Unflipped, the pictures fit the top strip, the right strip, the left-top outer corner and
    // the left-bottom inner corner; the flips give the other places.
    std::vector<Piece> out;

    if (f.t) {
        float sx = x, len = W, sy = y - B;
        if (f.lti) sx += C, len -= C;
        if (f.rti) len -= C;
        if (f.lti && f.rti) sy += 1;
        out.push_back({BORDER, {sx, sy, len, B}});
    }
    if (f.b) {
        float sx = x, len = W, sy = y + H;
        if (f.lbi) sx += C, len -= C;
        if (f.rbi) len -= C;
        if (f.lbi && f.rbi) sy -= 1;
        out.push_back({BORDER, {sx, sy, len, B}, false, true});
    }
    if (f.l) {
        float sx = x - B, sy = y, len = H;
        if (f.ltib) sy += C, len -= C;
        // Both ends can be cut. With H 60 and C 10, ltib gives sy = y + 10 and len 50, then rtit
        // gives sy = y + 9 and len 42, which overlaps each inner corner by 1.
        if (f.rtit) sx += 1, sy -= 1, len = len - C + 2;
        out.push_back({BORDER_V, {sx, sy, B, len}, true});
    }
    if (f.r) {
        float sx = x + W, sy = y, len = H;
        if (f.rtib) sy += C, len -= C;
        if (f.ltit) sx -= 1, sy -= 1, len = len - C + 2;
        out.push_back({BORDER_V, {sx, sy, B, len}});
    }
    if (f.lte) out.push_back({CORNER, {x - B, y - B, B, B}});
    if (f.rte) out.push_back({CORNER, {x + W, y - B, B, B}, true});
    if (f.lbe) out.push_back({CORNER, {x - B, y + H, B, B}, false, true});
    if (f.rbe) out.push_back({CORNER, {x + W, y + H, B, B}, true, true});
    if (f.lti) out.push_back({INNER, {x, y - C, C, C}, false, true});
    if (f.rti) out.push_back({INNER, {x + W - C, y - C, C, C}, true, true});
    if (f.lbi) out.push_back({INNER, {x, y + H, C, C}});
    if (f.rbi) out.push_back({INNER, {x + W - C, y + H, C, C}, true});
    return out;
}

void FieldDrawer::createFieldBorders(const GameData& model, platform::DisplayObjectContainer& container) {
    // Flags for the whole board must be ready before any piece is made, because a cell in the next
    // row can still mark this one.
    const auto flags = getBorderTypes(model);
    for (int i = 0; i < model.rows(); ++i)
        for (int j = 0; j < model.cols(); ++j)
            for (const Piece& p : piecesOf(flags[size_t(i * model.cols() + j)], i, j))
                addUnder(container, p.picture, p.area, p.flipX, p.flipY);
}
