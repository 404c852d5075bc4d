// Pictures of the friend picker: the tile of one friend.
#include <algorithm>
#include <cmath>

#include "Art.h"

namespace datagen {
namespace {

// A light card with a warm rim and a soft hollow where the photo sits, so tiles read as one grid on
// the window's parchment.
void friendTile(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h;
    roundRect(cr, 2, 3, w - 4, h - 4, 14);
    setRgb(cr, hex(0x7A4A22), 0.35);
    cairo_fill(cr);
    roundRect(cr, 2, 1, w - 4, h - 4, 14);
    gradientFill(cr, 0, 0, 0, h, {{0, hex(0xFFF3D6)}, {1, hex(0xF0D7A4)}}, true);
    setRgb(cr, hex(0xB7793A));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // The hollow behind the photo, in the upper part.
    const double r = std::min(w, h) * 0.3;
    cairo_arc(cr, w / 2, h * 0.29, r, 0, 2 * M_PI);
    setRgb(cr, hex(0xE4C189), 0.6);
    cairo_fill(cr);
}

}  // namespace

void addFriendPickerArt(ArtRegistry& r) {
    r["friend_tile"] = friendTile;
}

}  // namespace datagen
