#pragma once
#include "logicGame/data/helpers/SpeckCodes.h"

// A dynamite left by a bomb that went off, waiting for its second blast after the next fall.
struct SlowpokeBomb {
    int id = -1;              // its combination id
    int speckId = -1;         // its piece record
    int type = -1;            // its code, dynamite + colour
    int colorExplosion = -1;  // the blast colour of the second blast

    int kind() const { return SpeckCodes::kind(type); }
};
