/*
 * Collects the drawing routines in one table by name and reads the parameters those routines take
 * from a manifest entry. The table is filled on the first call of artRegistry and is constant
 * afterwards.
 */
#include "Art.h"

namespace datagen {

double DrawCtx::param(const char* key, double fallback) const {
    // The order matters: the constant operator[] must not be asked for a missing key. A value that
    // is no number gives the fallback.
    if (e.params.is_object() && e.params.contains(key) && e.params[key].is_number())
        return e.params[key].get<double>();
    return fallback;
}

int DrawCtx::colour() const {
    // Zero or less counts as not set.
    if (e.colour > 0) return e.colour;
    return static_cast<int>(param("colour", 0));
}

const ArtRegistry& artRegistry() {
    static const ArtRegistry registry = [] {
        ArtRegistry r;
        addPieceArt(r);
        addCellArt(r);
        addGuiArt(r);
        addEffectArt(r);
        addSceneArt(r);
        addMenuArt(r);
        addMapArt(r);
        addMapDoorArt(r);
        addLevelScreenArt(r);
        addLevelCardArt(r);
        addCoinArt(r);
        addSidePanelArt(r);
        addTaskPanelArt(r);
        addShopArt(r);
        addFriendPickerArt(r);
        addMapDecorationArt(r);
        addMapPictureArt(r);
        addLobbyArt(r);
        addChestArt(r);
        addTutorialArt(r);
        addComicsArt(r);
        addChallengeArt(r);
        addSignInArt(r);
        return r;
    }();
    return registry;
}

}  // namespace datagen
