#pragma once
#include <vector>

#include "UI/Enciclopedia.h"
#include "UI/panels/comics/ComicsPanel.h"

// The encyclopedia tab of the book: one page per board element the player has met (the pages of
// his level and below), its picture with the texts that explain it.
class ComicsPanelEncyclopedia : public ComicsPanel {
  public:
    static constexpr int PAGE_PICTURE_Y = 290;
    static constexpr int TEXT_SIZE = 20;

    using ComicsPanel::ComicsPanel;

    // Shows the first page of that level; a level without a page in the book changes nothing.
    void gotoPage(int levelId);
    // The text boxes of the shown page.
    const std::vector<platform::TextField*>& texts() const { return _texts; }

    const char* typeName() const override { return "ComicsPanelEncyclopedia"; }

  protected:
    std::vector<std::string> listPages() override;
    std::string picturePath(const std::string& id) const override;
    void buildPage() override;
    bool shadowedTexts() const override { return true; }
    bool spinnerWhileLoading() const override { return true; }
    void onPageLeft() override { _texts.clear(); }

  private:
    std::vector<const Enciclopedia::Page*> _rows;
    std::vector<platform::TextField*> _texts;
};
