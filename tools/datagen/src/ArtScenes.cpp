#include "Art.h"

namespace datagen {

void addSceneArt(ArtRegistry& r) {
    (void)r;
}

}  // namespace datagen
