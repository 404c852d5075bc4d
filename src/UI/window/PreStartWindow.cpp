/*
 * Shows the targets of a level for a moment and then closes by itself. init() builds the title and
 * the task panel, onShowComplete() starts the closing timer, and onHideComplete() passes control
 * on to the caller's onClose. The timer handle is the state that links these steps: both
 * destroyWindow() and onDispose() cancel it.
 */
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
}  // namespace

void PreStartWindow::init(WindowParams params) {
    build();
    std::shared_ptr<nlohmann::json> level;
    if (const auto* given = params.get<std::shared_ptr<nlohmann::json>>("levelData")) level = *given;
    // Only the level record is asked here; a missing record or a time limit of 0 gives the untimed
    // title.
    const bool timed = level && ConvertHelper::getAsInt(ConvertHelper::find(*level, "time_limit")) > 0;
    const float bodyWidth = _bgImg ? _bgImg->quadWidth() : 0;

    addAvatar();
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
    // The delay counts from the end of the opening animation, not from init(). guard() covers a
    // timer that fires after the window has gone.
    _autoClose = platform::Clocks::global().delayedCall(CLOSE_DELAY_SECONDS, guard([this] { onClose(); }));
}

void PreStartWindow::onHideComplete() {
    // The window is gone once the base has ended it: what runs next is taken beforehand.
    const WindowParams params = this->params();
    BaseWindow::onHideComplete();
    // Only the local copy is used from here on, since `this` may no longer exist.
    params.call("onClose");
}

void PreStartWindow::destroyWindow() {
    _autoClose.cancel();
    if (_tasksPanel) _tasksPanel->destroyPanel();
    _tasksPanel = nullptr;
    BaseWindow::destroyWindow();
}

void PreStartWindow::onDispose() {
    // Cancelled here as well as in destroyWindow(), so that the timer ends whichever of the two
    // comes first.
    _autoClose.cancel();
    _title = nullptr;
    _tasksPanel = nullptr;
    AvatarWindow::onDispose();
}
