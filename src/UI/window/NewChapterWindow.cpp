#include "UI/window/NewChapterWindow.h"

#include "helpers/WindowHelper.h"
#include "managers/Episodes.h"
#include "managers/Language.h"
#include "managers/Requests.h"

NewChapterWindow* NewChapterWindow::show(bool afterComplete) {
    if (Episodes::isLastEpisode()) return nullptr;
    return WindowHelper::show<NewChapterWindow>(
        {{"friends", Requests::helpersUnlock()}, {"afterComplete", afterComplete}});
}

std::string NewChapterWindow::titleText() const {
    return Language::getString("new_chapter_window_title");
}
