#pragma once
#include <memory>
#include <string>

#include "Dimansion.h"
#include "UI/elements/BaseButton.h"
#include "UI/window/WindowParams.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/tween/Transitions.h"

namespace platform {
class Image;
class Quad;
class Tween;
}  // namespace platform

// The base of every popup: a dimmed backdrop over the whole screen that takes every touch, and a
// body (a background picture with the close button and the window's content) scaled to the screen,
// which slides in from above and leaves downwards.
//
// Building has two phases, so that the base steps see the concrete window's answers to the hooks:
// the concrete constructor sets the window's own values, then build() runs the base steps (backdrop,
// background, close button, scale, start position, tabs) and last createContent(), where the window
// adds its content. WindowHelper::show builds; init builds a window nobody has built.
//
// Closing: the first close request (close button, back key, closeAll, the window's own closing
// buttons through claimClose) runs the close hooks once, and every later one is ignored. The hooks
// are handleCloseClick (the close button's, which calls handleClose) and handleClose (which starts the
// slide-out); overrides call the base and then run the callbacks they were given. When the slide-out
// ends the window is destroyed through WindowHelper::hide.
class BaseWindow : public platform::DisplayObjectContainer {
  public:
    enum class WindowState { Built, Opening, Open, Closing, Destroyed };

    static constexpr double SLIDE_SECONDS = 0.4;
    static constexpr float SHADOW_ALPHA = 0.22f;
    static constexpr const char* DEFAULT_SOUND = "PopUpOpen1";
    static constexpr const char* CLOSE_CLICK_SOUND = "ClickClosePopUp";

    BaseWindow() = default;
    ~BaseWindow() override;

    // The base steps and then createContent; once.
    void build();
    bool isBuilt() const { return _built; }

    // Stores the params, puts the body just above the screen and slides it in.
    virtual void init(WindowParams params);
    // Close requests; only the first of a window's does anything.
    void onCloseClick();
    void onClose();
    // Ends the window at once; overrides dispose their own parts and call the base.
    virtual void destroyWindow();
    // After a resize: the backdrop takes the screen's size, the body is centred again (not rescaled).
    virtual void updateView();
    void centerViewWindow();

    WindowState windowState() const { return _state; }
    bool closeRequested() const { return _closeRequested; }
    const WindowParams& params() const { return _params; }
    // The body: the background and everything on it.
    platform::DisplayObjectContainer* res() const { return _resourceBg; }
    platform::Quad* backdrop() const { return _shadowBg; }
    BaseButton* closeButton() const { return _btnClose; }

    const char* typeName() const override { return "BaseWindow"; }

  protected:
    // The first close request answers true; windows' own closing buttons ask it first.
    bool claimClose();
    virtual void handleCloseClick();
    virtual void handleClose();

    virtual int offsetX() const { return 0; }
    virtual int offsetY() const { return 0; }
    virtual int closeBtnOffsetX() const { return 25; }
    virtual int closeBtnOffsetY() const { return 25; }
    virtual double viewParam() const { return 1; }
    // The screen's shorter side over the background's width, times viewParam, to the nearest 0.01.
    virtual double windowScale() const;
    virtual void initBackground();
    virtual std::string bgTextureName() const { return ""; }
    virtual Skin btnCloseTextureName() const { return BaseButton::SKIN_CLOSE_BTN; }
    // Windows without a close button override it with nothing.
    virtual void addBtnClose();
    // Adds content at a place in body units, above the body's other content.
    template <class T>
    T* addWndChild(std::unique_ptr<T> object, int x = 0, int y = 0) {
        object->setPosition(float(Dimansion::propValue(x)), float(Dimansion::propValue(y)));
        return _resourceBg->addChild(std::move(object));
    }
    // Adds content centred across the unscaled body.
    template <class T>
    T* addWndChildCenter(std::unique_ptr<T> object, int y = 0) {
        object->setPosition(float(centredX(object->width())), float(y));
        return _resourceBg->addChild(std::move(object));
    }
    // The x that centres something of that width across the unscaled body.
    int centredX(float width) const;
    virtual void positionStart();
    virtual int centerPosX() const;
    virtual int centerPosY() const;
    virtual void show();
    virtual void onShowComplete();
    virtual void hide();
    virtual void onHideComplete();
    virtual std::string openSound() const { return DEFAULT_SOUND; }
    virtual std::string closeSound() const { return DEFAULT_SOUND; }
    // The last base step, for tab windows: the tab strip and the panels.
    virtual void buildTabs() {}
    // The window's own content, after the base steps.
    virtual void createContent() {}

    void onDispose() override;

    platform::DisplayObjectContainer* _shadow = nullptr;
    platform::Quad* _shadowBg = nullptr;
    platform::DisplayObjectContainer* _resourceBg = nullptr;
    platform::Image* _bgImg = nullptr;
    BaseButton* _btnClose = nullptr;
    WindowParams _params;
    // The slide-in or slide-out under way; a window may keep a tween of its own here once the
    // slide-in has ended.
    std::shared_ptr<platform::Tween> _tw;

  private:
    void stopTween();
    // The body's current size on the screen, content included.
    platform::Point bodySize() const;
    // The slide of the body to a height: easing, then what runs at the end.
    void slideTo(float y, platform::Transition easing, void (BaseWindow::*then)());

    WindowState _state = WindowState::Built;
    bool _built = false;
    bool _closeRequested = false;
    bool _hiding = false;
};
