#include "Art.h"

namespace datagen {

void addEffectArt(ArtRegistry& r) {
    (void)r;
}

}  // namespace datagen
