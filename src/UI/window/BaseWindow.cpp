/*
 * Runs a popup's whole life: build assembles backdrop, body and close button, init slides the body
 * in, and a close request slides it out and hands the window to WindowHelper. Both slides go
 * through slideTo, which keeps a single tween in _tw and calls a completion step at its end. The
 * state follows these steps, while separate flags make building, closing and hiding happen once
 * each. The display pointers are set in build and cleared in onDispose, so code that can run
 * outside that span checks first.
 */
#include "UI/window/BaseWindow.h"

#include <cmath>

#include "AppLog.h"
#include "helpers/WindowHelper.h"
#include "managers/Atlases.h"
#include "managers/Sounds.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/tween/Juggler.h"

namespace {
// To an integer, then half of it, rounding down (as a right shift does).
int halved(float v) {
    // For example 101.7 becomes 101 and then 50, while -5 becomes -3.
    return static_cast<int>(v) >> 1;
}
}  // namespace

BaseWindow::~BaseWindow() {
    // A window freed with its layer, never disposed, leaves the registry without a word.
    WindowHelper::windowGone(this, false);
}

void BaseWindow::build() {
    if (_built) return;
    _built = true;
    _shadow = addChild(std::make_unique<platform::DisplayObjectContainer>());
    auto backdrop =
        std::make_unique<platform::Quad>(float(Dimansion::width()), float(Dimansion::height()), 0x000000);
    backdrop->setAlpha(SHADOW_ALPHA);
    _shadowBg = _shadow->addChild(std::move(backdrop));
    initBackground();
    // An override of initBackground may leave no body, and every step below needs one.
    if (!_resourceBg) _resourceBg = _shadow->addChild(std::make_unique<platform::DisplayObjectContainer>());
    // The button goes on while the body still has scale 1, so the width it measures is in body
    // units. The scale must follow the background, whose width it is worked out from, and the
    // start position must follow the scale, because it uses the scaled height.
    addBtnClose();
    _resourceBg->setScale(float(windowScale()));
    positionStart();
    buildTabs();
    createContent();
}

void BaseWindow::initBackground() {
    _resourceBg = _shadow->addChild(std::make_unique<platform::DisplayObjectContainer>());
    const std::string name = bgTextureName();
    if (name.empty()) return;
    if (auto img = Atlases::getImageFromTexture(name))
        _bgImg = _resourceBg->addChild(std::move(img));
    else
        AppLog::tr("[BaseWindow] no background texture", name, "for", WindowHelper::keyOf(*this));
}

void BaseWindow::addBtnClose() {
    const float bodyWidth = bodySize().x;
    auto button = std::make_unique<BaseButton>(
        "", [this] { onCloseClick(); }, btnCloseTextureName(), "", CLOSE_CLICK_SOUND);
    button->setName("close");
    // With a body 600 wide, a button 60 wide and an offset of 25, x is 515.
    button->setPosition(bodyWidth - button->width() - float(closeBtnOffsetX()), float(closeBtnOffsetY()));
    _btnClose = _resourceBg->addChild(std::move(button));
}

double BaseWindow::windowScale() const {
    // For example a shorter side of 768, a background 700 wide and a factor of 0.9 give 0.9874,
    // which is rounded to 0.99.
    const float bgWidth = _bgImg ? _bgImg->quadWidth() : 0;
    // Without a background to measure, the window's own factor is its scale.
    const double scale = bgWidth > 0 && Dimansion::minSize() > 0
                             ? Dimansion::minSize() / double(bgWidth) * viewParam()
                             : viewParam();
    // Halves round upwards; the small term keeps a half that binary cannot hold exactly from falling short.
    return std::floor(scale * 100 + 0.5 + 1e-9) / 100;
}

platform::Point BaseWindow::bodySize() const {
    // Measured in the body's own space and scaled, so that where the body stands does not change it.
    const platform::Rect r = _resourceBg->bounds(_resourceBg);
    return {r.width * _resourceBg->scaleX(), r.height * _resourceBg->scaleY()};
}

int BaseWindow::centredX(float width) const {
    const double scale = windowScale();
    const double body = bodySize().x;
    // bodySize includes the scale, so dividing takes it out again: a body 540 wide on the screen
    // at 0.9 is 600 units, and a child 200 wide gets x 200. This relies on the body having the
    // scale that windowScale returns.
    return halved(float((scale > 0 ? body / scale : body) - width));
}

int BaseWindow::centerPosX() const {
    return halved(float(Dimansion::width()) - bodySize().x) + offsetX();
}

int BaseWindow::centerPosY() const {
    return halved(float(Dimansion::height()) - bodySize().y) + offsetY();
}

void BaseWindow::positionStart() {
    _resourceBg->setPosition(float(centerPosX()), -bodySize().y);
}

void BaseWindow::centerViewWindow() {
    if (_resourceBg) _resourceBg->setPosition(float(centerPosX()), float(centerPosY()));
}

void BaseWindow::updateView() {
    // Before build and after disposal there is no backdrop or body to resize.
    if (!_built || disposed()) return;
    _shadowBg->setQuadSize(float(Dimansion::width()), float(Dimansion::height()));
    centerViewWindow();
}

void BaseWindow::init(WindowParams params) {
    build();
    _params = std::move(params);
    // Placed again because createContent ran after the first placing and may have made the body
    // taller.
    positionStart();
    show();
}

void BaseWindow::slideTo(float y, platform::Transition easing, void (BaseWindow::*then)()) {
    // The old slide must go first, or two tweens would move the same y.
    stopTween();
    platform::Juggler* clock = platform::Juggler::global();
    if (!clock) {
        // No display clock (nothing is drawn): the body is where the slide would end.
        _resourceBg->setY(y);
        // Here the completion step runs before slideTo returns, so callers must set their state
        // beforehand. The member pointer still dispatches virtually, so overrides are reached.
        return (this->*then)();
    }
    _tw = clock->tween(_resourceBg, SLIDE_SECONDS, easing);
    _tw->animate(platform::Tween::Property::Y, y);
    _tw->onComplete = guard([this, then] { (this->*then)(); });
}

void BaseWindow::show() {
    _state = WindowState::Opening;
    slideTo(float(centerPosY()), platform::Transitions::easeOutBack, &BaseWindow::onShowComplete);
    Sounds::playEffect(openSound());
}

void BaseWindow::onShowComplete() {
    _tw.reset();
    // A window that has begun closing in the meantime keeps its Closing state.
    if (_state == WindowState::Opening) _state = WindowState::Open;
}

bool BaseWindow::claimClose() {
    if (_closeRequested || disposed()) return false;
    _closeRequested = true;
    return true;
}

void BaseWindow::onCloseClick() {
    if (claimClose()) handleCloseClick();
}

void BaseWindow::onClose() {
    if (claimClose()) handleClose();
}

void BaseWindow::handleCloseClick() {
    handleClose();
}

void BaseWindow::handleClose() {
    hide();
}

void BaseWindow::hide() {
    // hide has a flag of its own because a subclass can call it without any close request.
    if (_hiding || disposed()) return;
    _hiding = true;
    _state = WindowState::Closing;
    // Stopping the open sound first lets the default close sound, of the same name, play again.
    Sounds::stopSound(openSound());
    Sounds::playEffect(closeSound());
    // The target is the screen's height, which puts the body's top edge at the bottom of the
    // screen.
    slideTo(float(Dimansion::height()), platform::Transitions::easeInBack, &BaseWindow::onHideComplete);
}

void BaseWindow::onHideComplete() {
    _tw.reset();
    // This ends the window, so it has to stay the last statement.
    WindowHelper::hide(this);
}

void BaseWindow::stopTween() {
    if (!_tw) return;
    if (platform::Juggler* clock = platform::Juggler::global()) clock->remove(_tw.get());
    _tw.reset();
}

void BaseWindow::destroyWindow() {
    stopTween();
    if (_btnClose) _btnClose->destroyButton();
    _btnClose = nullptr;
    dispose();
}

void BaseWindow::onDispose() {
    // Disposal can come without destroyWindow, and the tween must not outlive the body it moves.
    stopTween();
    _state = WindowState::Destroyed;
    platform::DisplayObjectContainer::onDispose();
    _shadow = nullptr;
    _shadowBg = nullptr;
    _resourceBg = nullptr;
    _bgImg = nullptr;
    _btnClose = nullptr;
    WindowHelper::windowGone(this, true);
}
