#include "Art.h"

namespace datagen {

void addCellArt(ArtRegistry& r) {
    (void)r;
}

}  // namespace datagen
