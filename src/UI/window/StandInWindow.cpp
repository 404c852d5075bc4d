/*
 * Places an empty title and the derived window's controls, then writes the title's text after the
 * base has been given the params.
 */
#include "UI/window/StandInWindow.h"

#include "UI/elements/WndSimpleTitle.h"

namespace {
constexpr int TITLE_WIDTH = 400;
constexpr int TITLE_HEIGHT = 60;
}  // namespace

void StandInWindow::createContent() {
    _title = addWndChildCenter(std::make_unique<WndSimpleTitle>(TITLE_WIDTH, TITLE_HEIGHT, ""), TITLE_TOP);
    createStandInContent();
}

void StandInWindow::init(WindowParams params) {
    BaseWindow::init(std::move(params));
    if (_title) _title->setText(titleText());
}
