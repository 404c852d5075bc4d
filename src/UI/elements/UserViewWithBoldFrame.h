#pragma once
#include <memory>

#include "UI/elements/HintCarrier.h"
#include "UI/elements/UserPhoto.h"
#include "platform/display/DisplayObjectContainer.h"

namespace platform {
class Image;
class Quad;
}  // namespace platform

// The standard framed avatar: a holder at half size on a white square, under a bold frame. Its
// position is its middle. A holder destroyed by its producer simply vanishes: the square shows under
// the frame and the view takes another holder.
class UserViewWithBoldFrame : public platform::DisplayObjectContainer, public HintCarrier {
  public:
    static constexpr int SQUARE_SIZE = 50;

    UserViewWithBoldFrame();

    // The current holder is no longer shown; the new one shows at half size between square and frame.
    void addUserPhoto(std::shared_ptr<UserPhoto> holder);
    // Destroys the holder it shows (if any) and the view.
    void destroyUserView();

    const std::shared_ptr<UserPhoto>& userPhoto() const { return _userPhoto; }
    platform::Quad* square() const { return _square; }
    platform::Image* frame() const { return _frame; }

    const char* typeName() const override { return "UserViewWithBoldFrame"; }

  protected:
    void onDispose() override;

  private:
    platform::DisplayObjectContainer* _back;
    platform::Quad* _square;
    platform::Image* _frame = nullptr;
    std::shared_ptr<UserPhoto> _userPhoto;
};
