#pragma once
#include <memory>
#include <string>
#include <vector>

#include "UI/window/ITabPanel.h"
#include "platform/display/Borrowed.h"
#include "platform/display/Geometry.h"
#include "platform/display/Texture.h"

class LoaderAnimation;
class MediaLoader;
namespace platform {
class Image;
class TextField;
}  // namespace platform

// The comics tab of the book: one page per comic picture the player has unlocked (the steps of
// levels below his own), with its number under it. Pages are listed when the tab is first shown; a
// page's picture loads when the page is shown and is freed when it is left.
class ComicsPanel : public ITabPanel {
  public:
    static constexpr int PANEL_X = 30;
    static constexpr int PANEL_Y = 50;
    static constexpr int CENTRE_X = 270;
    static constexpr int PICTURE_Y = 200;
    static constexpr float PICTURE_SCALE = 1.2f;
    static constexpr int NUMBER_X = 220;
    static constexpr int NUMBER_Y = 430;
    static constexpr int NUMBER_WIDTH = 100;
    static constexpr int NUMBER_HEIGHT = 36;
    static constexpr int NUMBER_SIZE = 25;
    static constexpr uint32_t TEXT_COLOR = 0x7A3A08;

    explicit ComicsPanel(const std::string& name);
    ~ComicsPanel() override;

    std::string getTitle() const override { return {}; }
    void initTab() override;
    bool isInited() const override { return _inited; }
    void destroyPanel() override;

    void prevPage();
    void nextPage();
    // Both hold on a panel without pages.
    bool pageIsFirst() const { return _index <= 0; }
    bool pageIsLast() const { return _index + 1 >= int(_pages.size()); }

    int pageIndex() const { return _index; }
    // The pictures of the pages, in order.
    const std::vector<std::string>& pages() const { return _pages; }
    // The page's picture once it is there; nullptr while it loads, when it failed or without pages.
    platform::Image* picture() const { return _picture.get(); }
    platform::TextField* number() const { return _number.get(); }
    // The "after_levels" notice of a panel without pages.
    platform::TextField* emptyNotice() const { return _empty.get(); }
    LoaderAnimation* spinner() const { return _spinner.get(); }

    const char* typeName() const override { return "ComicsPanel"; }

  protected:
    // The pictures of the pages, read when the tab is first shown.
    virtual std::vector<std::string> listPages();
    virtual std::string picturePath(const std::string& id) const;
    // Builds the shown page's content into the page container.
    virtual void buildPage();
    virtual bool shadowedTexts() const { return false; }
    virtual bool spinnerWhileLoading() const { return false; }
    // The shown page's content has just been freed.
    virtual void onPageLeft() {}

    void showPage(int index);
    // A text in the panel's font, shadowed when the tab's texts are.
    platform::TextField* addText(const std::string& text, int width, int height, float size,
                                 platform::Point at, platform::Point pivot);
    void loadPicture(const std::string& path, float x, float y, float scale);
    void onDispose() override;

    std::vector<std::string> _pages;
    int _index = 0;
    platform::DisplayObjectContainer* _page = nullptr;

  private:
    void leavePage();

    bool _inited = false;
    std::shared_ptr<MediaLoader> _loader;
    platform::Texture _texture;
    platform::Borrowed<platform::Image> _picture;
    platform::Borrowed<platform::TextField> _number;
    platform::Borrowed<platform::TextField> _empty;
    platform::Borrowed<LoaderAnimation> _spinner;
};
