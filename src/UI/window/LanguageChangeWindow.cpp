/*
 * Fills the window with a centred title and, below it, the panel of flags, keeping a plain pointer
 * to each for the accessors.
 */
#include "UI/window/LanguageChangeWindow.h"

#include "UI/elements/WndSimpleTitle.h"
#include "UI/panels/LanguageChangePanel.h"
#include "managers/Language.h"

namespace {
constexpr int TITLE_Y = 35;
constexpr int FLAGS_Y = 150;
}  // namespace

void LanguageChangeWindow::createContent() {
    _title = addWndChildCenter(
        std::make_unique<WndSimpleTitle>(320, 60, Language::getString("language_change_title"), 45), TITLE_Y);
    _panel = addWndChildCenter(std::make_unique<LanguageChangePanel>(), FLAGS_Y);
}
