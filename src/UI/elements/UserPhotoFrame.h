#pragma once
#include <memory>

#include "UI/elements/UserPhoto.h"
#include "platform/display/DisplayObjectContainer.h"

namespace platform {
class Image;
class MaskedContainer;
}  // namespace platform

// The rounded avatar: a holder at half size seen through a mask with rounded corners, under a thin
// frame. The masked view is drawn anew every frame, so it shows the holder as it is now: the spinner,
// then the picture when it arrives, or nothing once the holder is destroyed.
class UserPhotoFrame : public platform::DisplayObjectContainer {
  public:
    static constexpr int MIN_MASK_SIZE = 50;
    static constexpr int CORNER_RADIUS = 5;
    static constexpr int MASK_OFFSET = 4;

    explicit UserPhotoFrame(std::shared_ptr<UserPhoto> holder);

    // Destroys the holder and the view.
    void destroy();

    const std::shared_ptr<UserPhoto>& holder() const { return _holder; }
    platform::MaskedContainer* maskedView() const { return _masked; }
    platform::Image* frame() const { return _frame; }

    const char* typeName() const override { return "UserPhotoFrame"; }

  protected:
    void onDispose() override;

  private:
    std::shared_ptr<UserPhoto> _holder;
    platform::MaskedContainer* _masked;
    platform::Image* _frame = nullptr;
};
