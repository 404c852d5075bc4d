#include "Art.h"

namespace datagen {

void addGuiArt(ArtRegistry& r) {
    (void)r;
}

}  // namespace datagen
