#pragma once
#include <string_view>
#include <vector>

#include "platform/display/Geometry.h"

class GameData;
namespace platform {
class DisplayObjectContainer;
}

// Draws the still backdrop of a board once: a background square under every real cell and a frame
// round the shape the real cells make. Boards are not rectangles, so each cell's frame pieces
// (strips, outer corners, inner corners) follow from which of its eight neighbours are real.
// Every picture goes beneath what the container already holds, so the frame lies under the cell
// backgrounds and the board's layers, added later, lie above both.
class FieldDrawer {
  public:
    // The frame flags of one cell: strips on the top, bottom, left and right; outer corners
    // (left-top, right-top, left-bottom, right-bottom); inner corners at the same places; and the
    // marks a diagonal neighbour's inner corner leaves, which shorten this cell's side strips.
    struct Borders {
        bool t = false, b = false, l = false, r = false;
        bool lte = false, rte = false, lbe = false, rbe = false;
        bool lti = false, rti = false, lbi = false, rbi = false;
        bool ltit = false, rtit = false, ltib = false, rtib = false;
        bool operator==(const Borders&) const = default;
    };

    // One frame piece: its picture, the area it covers in board coordinates and its flips.
    struct Piece {
        std::string_view picture;
        platform::Rect area;
        bool flipX = false;
        bool flipY = false;
    };

    static void draw(const GameData& model, platform::DisplayObjectContainer& container);

    // The flags of every cell, row by row; all false for holes.
    static std::vector<Borders> getBorderTypes(const GameData& model);
    // The pieces of one cell's flags, in drawing order.
    static std::vector<Piece> piecesOf(const Borders& flags, int i, int j);

  private:
    static void createFieldBorders(const GameData& model, platform::DisplayObjectContainer& container);
    static bool isCellCorrect(const GameData& model, int i, int j);
};
