#pragma once
// The drawing routines, looked up by the "draw" name of a manifest entry.
#include <cairo.h>

#include <functional>
#include <map>
#include <string>

#include "Canvas.h"
#include "Manifest.h"

namespace datagen {

class Fonts;

struct DrawCtx {
    cairo_t* cr;
    const Entry& e;
    int w, h;
    int frame = 0;  // clips: the frame being drawn
    int frames = 1;
    Fonts* fonts = nullptr;
    // Progress of a clip from its first frame (0) to its last (1).
    double t() const { return frames > 1 ? frame / static_cast<double>(frames - 1) : 0.0; }
    double param(const char* key, double fallback) const;
    int colour() const;  // the entry's colour, or its "colour" parameter
};

using DrawFn = std::function<void(DrawCtx&)>;
using ArtRegistry = std::map<std::string, DrawFn>;

void addPieceArt(ArtRegistry& r);
void addCellArt(ArtRegistry& r);
void addGuiArt(ArtRegistry& r);
void addEffectArt(ArtRegistry& r);
void addSceneArt(ArtRegistry& r);
void addMenuArt(ArtRegistry& r);
void addMapArt(ArtRegistry& r);
void addMapDoorArt(ArtRegistry& r);
void addLevelScreenArt(ArtRegistry& r);
void addLevelCardArt(ArtRegistry& r);
void addCoinArt(ArtRegistry& r);
void addSidePanelArt(ArtRegistry& r);
void addTaskPanelArt(ArtRegistry& r);
void addShopArt(ArtRegistry& r);
void addFriendPickerArt(ArtRegistry& r);
void addMapDecorationArt(ArtRegistry& r);
void addLobbyArt(ArtRegistry& r);
void addChestArt(ArtRegistry& r);
void addMapPictureArt(ArtRegistry& r);
void addTutorialArt(ArtRegistry& r);
void addComicsArt(ArtRegistry& r);

// The red-haired girl's face with her bow, round a centre, of radius r: the task panel's portrait and
// the tutorial's guide.
void girlFace(cairo_t* cr, double cx, double cy, double r);

void addChallengeArt(ArtRegistry& r);
void addSignInArt(ArtRegistry& r);

const ArtRegistry& artRegistry();

}  // namespace datagen
