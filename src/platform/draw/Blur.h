#pragma once
#include "platform/draw/Bitmap.h"

namespace platform {

// What a blur takes for the pixels past a bitmap's edges.
enum class BlurEdges {
    Transparent,  // nothing: a shape fades out into them (a glow, a shadow)
    Clamp,        // the edge pixels, repeated: a picture that fills its frame stays as bright and as
                  // opaque at its border as in its middle
};

// A blurred copy of a bitmap, close to a Gaussian of the given radius (three box passes each way,
// worked on premultiplied colour so that transparent pixels bleed no colour). The copy has the
// same size; with transparent edges what is blurred past them is lost, so callers leave a margin.
Bitmap blurred(const Bitmap& source, float radius, BlurEdges edges = BlurEdges::Transparent);

// The alpha of a bitmap, blurred, in one colour (0xRRGGBB) with its alpha scaled by strength and
// grown by margin pixels on each side: the glow or the shadow of a picture.
Bitmap alphaShadow(const Bitmap& source, float radius, uint32_t rgb, float strength, int margin);

}  // namespace platform
