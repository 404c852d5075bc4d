#include "UI/window/PreStartWindow.h"

#include <algorithm>
#include <cmath>

#include "UI/elements/TaskPanelItem.h"
#include "UI/elements/WndSimpleTitle.h"
#include "UI/panels/TasksPanel.h"
#include "managers/Atlases.h"
#include "managers/Language.h"
#include "platform/display/Image.h"
#include "utils/ConvertHelper.h"

namespace {
constexpr int TITLE_Y = 40;
constexpr int TITLE_HEIGHT = 50;
constexpr int TITLE_MARGIN = 40;
constexpr int TASKS_Y = 110;
// Of the avatar, the share that stands above the window's top edge.
constexpr float AVATAR_ABOVE = 0.7f;
// The most of the screen the body (and the avatar above it) may cover.
constexpr double MAX_WIDTH_SHARE = 0.94;
constexpr double MAX_HEIGHT_SHARE = 0.92;
}  // namespace

double PreStartWindow::windowScale() const {
    // Its own factor makes the body half as wide again as the screen's shorter side, wider than a
    // portrait screen: it is held to what the screen shows whole.
    const double wanted = BaseWindow::windowScale();
    const float bgWidth = _bgImg ? _bgImg->quadWidth() : 0, bgHeight = _bgImg ? _bgImg->quadHeight() : 0;
    if (bgWidth <= 0 || bgHeight <= 0 || Dimansion::width() <= 0 || Dimansion::height() <= 0) return wanted;
    const float above = Atlases::getTexture(AVATAR).height() * AVATAR_ABOVE;
    const double fit = std::min(Dimansion::width() * MAX_WIDTH_SHARE / bgWidth,
                                Dimansion::height() * MAX_HEIGHT_SHARE / (bgHeight + above));
    return std::min(wanted, std::floor(fit * 100) / 100);
}

int PreStartWindow::offsetY() const {
    // Centred with the avatar that stands above the body's top edge.
    if (!_resourceBg) return 0;
    return int(-_resourceBg->bounds(_resourceBg).y * _resourceBg->scaleY());
}

void PreStartWindow::init(WindowParams params) {
    build();
    std::shared_ptr<nlohmann::json> level;
    if (const auto* given = params.get<std::shared_ptr<nlohmann::json>>("levelData")) level = *given;
    const bool timed = level && ConvertHelper::getAsInt(ConvertHelper::find(*level, "time_limit")) > 0;
    const float bodyWidth = _bgImg ? _bgImg->quadWidth() : 0;

    if (auto avatar = Atlases::getImageFromTexture(AVATAR)) {
        const float h = avatar->height();
        _avatar = addWndChildCenter(std::move(avatar), int(-h * AVATAR_ABOVE));
    }
    auto title = std::make_unique<WndSimpleTitle>(
        int(bodyWidth) - 2 * TITLE_MARGIN, TITLE_HEIGHT,
        Language::getString(timed ? "complete_on_time" : "complete_tasks"), TITLE_SIZE);
    title->setName("prestart_title");
    _title = addWndChildCenter(std::move(title), TITLE_Y);
    _tasksPanel = addWndChildCenter(
        std::make_unique<TasksPanel>(level, TasksPanel::itemClass<TaskPanelItem>(), true), TASKS_Y);
    BaseWindow::init(std::move(params));
}

void PreStartWindow::onShowComplete() {
    BaseWindow::onShowComplete();
    _autoClose = platform::Clocks::global().delayedCall(CLOSE_DELAY_SECONDS, guard([this] { onClose(); }));
}

void PreStartWindow::onHideComplete() {
    // The window is gone once the base has ended it: what runs next is taken beforehand.
    const WindowParams params = this->params();
    BaseWindow::onHideComplete();
    params.call("onClose");
}

void PreStartWindow::destroyWindow() {
    _autoClose.cancel();
    if (_tasksPanel) _tasksPanel->destroyPanel();
    _tasksPanel = nullptr;
    BaseWindow::destroyWindow();
}

void PreStartWindow::onDispose() {
    _autoClose.cancel();
    _avatar = nullptr;
    _title = nullptr;
    _tasksPanel = nullptr;
    BaseWindow::onDispose();
}
