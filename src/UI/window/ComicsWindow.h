#pragma once
#include <string>
#include <vector>

#include "UI/window/BaseWindowWithTabs.h"

class BaseButton;
class ComicsPanel;

// The book: the comics the player has unlocked on one tab, the encyclopedia pages of the board
// elements he has met on the other, and two buttons that turn the shown tab's pages. Each tab keeps
// its own page while the other is shown.
//
// Params: `goto` (the tab to open on, else the comics tab), `levelId` (the level whose encyclopedia
// page to open on), `onClose` (run once the window has closed).
class ComicsWindow : public BaseWindowWithTabs {
  public:
    static constexpr const char* TAB_COMICS = "tabComics";
    static constexpr const char* TAB_ENCYCLOPEDIA = "tabEncyclopedia";
    static constexpr const char* BACKGROUND = "win_bg_6";
    static constexpr const char* PREV_PAGE = "prev_page";
    static constexpr const char* NEXT_PAGE = "next_page";
    static constexpr const char* PAGE_SOUND = "ClickComicsNext";
    static constexpr int PREV_X = 30;
    static constexpr int NEXT_X = 395;
    static constexpr int BUTTONS_Y = 480;
    // The pages are laid out for a body this wide; a wider one centres them.
    static constexpr int PAGE_BODY_WIDTH = 600;

    void init(WindowParams params) override;

    ComicsPanel* activePanel() const;
    BaseButton* prevButton() const { return _prev; }
    BaseButton* nextButton() const { return _next; }

    const char* typeName() const override { return "ComicsWindow"; }

  protected:
    std::string bgTextureName() const override { return BACKGROUND; }
    double viewParam() const override { return 0.8; }
    int closeBtnOffsetX() const override { return 30; }
    int closeBtnOffsetY() const override { return 35; }
    std::vector<TabDescriptor> tabsConfig() const override;
    void changeTab(TabButton* tab) override;
    void createContent() override;
    void onHideComplete() override;
    void onDispose() override;

  private:
    void flip(bool forward);
    void updateButtons();
    int pagesLeft() const;

    BaseButton* _prev = nullptr;
    BaseButton* _next = nullptr;
};
