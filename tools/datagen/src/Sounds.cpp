#include "Generator.h"

namespace datagen {

void writeSounds(const Manifest& m, const Options& o) {
    (void)m;
    (void)o;
}

}  // namespace datagen
