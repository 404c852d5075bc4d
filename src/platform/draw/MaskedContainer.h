#pragma once
#include <memory>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Texture.h"
#include "platform/draw/Bitmap.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace platform {

class Painter;

// Shows what is inside content() only where the mask picture is opaque, pixel by pixel, in a box of
// the mask's size at the container's origin. Every frame the content is drawn into a bitmap of its
// own, kept where the mask lets it through and shown as one picture, so what it shows follows the
// content's changes (a spinner, a picture arriving) and looks the same on every renderer.
class MaskedContainer : public DisplayObjectContainer {
  public:
    explicit MaskedContainer(std::shared_ptr<const Bitmap> mask);
    ~MaskedContainer() override;

    DisplayObjectContainer& content() { return *_content; }
    const std::shared_ptr<const Bitmap>& mask() const { return _mask; }
    void setMask(std::shared_ptr<const Bitmap> mask);

    Rect bounds(const DisplayObject* space) const override;
    DisplayObject* hitTest(Point local) override;
    const char* typeName() const override { return "MaskedContainer"; }
    void render(Painter& painter) const override;

  protected:
    void onDispose() override;

  private:
    void compose() const;
    void releaseOffscreen() const;

    DisplayObjectContainer* _content;
    std::shared_ptr<const Bitmap> _mask;
    mutable SDL_Surface* _surface = nullptr;
    mutable SDL_Renderer* _renderer = nullptr;
    mutable std::unique_ptr<Painter> _painter;
    mutable Texture _shown;
    mutable std::vector<uint8_t> _pixels;
};

}  // namespace platform
