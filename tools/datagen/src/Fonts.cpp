#include "Generator.h"

namespace datagen {

void writeFonts(const Manifest& m, const Options& o) {
    (void)m;
    (void)o;
}

}  // namespace datagen
