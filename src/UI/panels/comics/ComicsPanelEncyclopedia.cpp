/*
 * Feeds the encyclopedia's pages to the page-turning base. listPages fills _rows in step with the
 * ids it returns, so one index serves both; buildPage and gotoPage read _rows and depend on that
 * listing.
 */
#include "UI/panels/comics/ComicsPanelEncyclopedia.h"

#include "Match3.h"
#include "managers/Language.h"
#include "netuser/User.h"
#include "platform/text/TextField.h"

std::vector<std::string> ComicsPanelEncyclopedia::listPages() {
    std::vector<std::string> pages;
    _rows.clear();
    const int level = Match3::user().level();
    for (const Enciclopedia::Page& row : Enciclopedia::ENCIC_DATA) {
        // A page opens at its own level: at level 5 a row of level 5 is listed and one of level 6
        // is skipped.
        if (level < row.level) continue;
        _rows.push_back(&row);
        pages.push_back(row.img.id);
    }
    return pages;
}

std::string ComicsPanelEncyclopedia::picturePath(const std::string& id) const {
    return Enciclopedia::picturePath(id);
}

void ComicsPanelEncyclopedia::gotoPage(int levelId) {
    for (size_t i = 0; i < _rows.size(); ++i)
        if (_rows[i]->level == levelId) return showPage(int(i));
}

void ComicsPanelEncyclopedia::buildPage() {
    const Enciclopedia::Page& row = *_rows[size_t(_index)];
    loadPicture(picturePath(row.img.id), float(CENTRE_X + row.img.dx), float(PAGE_PICTURE_Y + row.img.dy), 1);
    for (const Enciclopedia::TextBox& box : row.texts) {
        platform::TextField* text = addText(Language::getString(box.id), box.w, box.h, TEXT_SIZE,
                                            {float(CENTRE_X + box.dx), float(box.y)}, {float(box.w / 2), 0});
        text->setName(box.id);
        // Kept only for the shown page; onPageLeft empties the list once the page's content is
        // freed.
        _texts.push_back(text);
    }
}
