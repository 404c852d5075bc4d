#pragma once
#include "platform/display/Image.h"

// A picture behind a whole screen, scaled as the map is, drawn once over the stage's colour into a
// picture of the screen's size. Each frame then copies that picture pixel for pixel, with no
// blending, no scaling and no clear under it: scaling and blending a large picture over a cleared
// screen every frame is a large share of a frame on a renderer without a GPU. The software renderer
// draws the picture straight: it fills no faster from a copy, and blends the copy a shade darker
// wherever the picture has pixels short of full alpha.
class ScreenBackdrop : public platform::Image {
  public:
    explicit ScreenBackdrop(platform::Texture picture);

    // The picture scaled to the design's map size times the map's scale, its top at the screen's,
    // centred; drawn again at the new size.
    void layout(int width, int height, float scale);
    // The picture as it is drawn into the screen's.
    const platform::Image& picture() const { return _picture; }

    const char* typeName() const override { return "ScreenBackdrop"; }
    void render(platform::Painter& painter) const override;

  protected:
    void onDispose() override;

  private:
    platform::Image _picture;
};
