/*
 * Shows the comic pictures the player has unlocked, one a page, with a page number. The list of
 * pictures is taken once, when the tab is first opened, and each page change goes through
 * showPage, which leaves the old page, limits the index and builds the new content. Pictures
 * arrive through callbacks, so leaving a page also detaches its pending load. The page container
 * lives as long as the tab, while its children and the picture's texture are replaced with each
 * page.
 */
#include "UI/panels/comics/ComicsPanel.h"

#include <algorithm>

#include "Dimansion.h"
#include "Match3.h"
#include "UI/ComicsSlides.h"
#include "UI/loaders/LoaderAnimation.h"
#include "managers/Fonts.h"
#include "managers/Language.h"
#include "net/MediaLoader.h"
#include "netuser/User.h"
#include "platform/display/Image.h"
#include "platform/text/TextField.h"

namespace {
constexpr float SHADOW_OFFSET = 1.41f;  // 2 px at 45 degrees
constexpr float SHADOW_ALPHA = 0.5f;
constexpr int NOTICE_WIDTH = 460;
constexpr int NOTICE_HEIGHT = 120;
constexpr int NOTICE_SIZE = 26;
}  // namespace

ComicsPanel::ComicsPanel(const std::string& name) : ITabPanel(name) {
    setPosition(float(Dimansion::propValue(PANEL_X)), float(Dimansion::propValue(PANEL_Y)));
}

ComicsPanel::~ComicsPanel() = default;

std::vector<std::string> ComicsPanel::listPages() {
    std::vector<std::string> pages;
    const int level = Match3::user().level();
    for (const ComicsSlides::Step& row : ComicsSlides::COMICS_DATA) {
        // A step counts only once the player is past its level: a step at level 9 shows from level
        // 10 on.
        if (level <= row.level) continue;
        for (const ComicsSlides::Picture& p : row.imgs)
            if (!p.notToShowInWindow) pages.push_back(p.id);
    }
    return pages;
}

std::string ComicsPanel::picturePath(const std::string& id) const {
    return ComicsSlides::picturePath(id);
}

void ComicsPanel::initTab() {
    if (_inited) return;
    _inited = true;
    _pages = listPages();
    // The container has to exist before showPage, which returns at once without it.
    _page = addChild(std::make_unique<platform::DisplayObjectContainer>());
    _page->setName("comics_page");
    showPage(0);
}

void ComicsPanel::prevPage() {
    if (!pageIsFirst()) showPage(_index - 1);
}

void ComicsPanel::nextPage() {
    if (!pageIsLast()) showPage(_index + 1);
}

void ComicsPanel::showPage(int index) {
    if (!_page) return;
    leavePage();
    // Keeps the index valid for the lookup in buildPage: with five pages, 9 becomes 4. An empty
    // list is handled apart, as its upper limit would be -1; the index is then 0 and the number
    // reads 1.
    _index = _pages.empty() ? 0 : std::clamp(index, 0, int(_pages.size()) - 1);
    platform::TextField* number = addText(std::to_string(_index + 1), NUMBER_WIDTH, NUMBER_HEIGHT,
                                          NUMBER_SIZE, {float(NUMBER_X), float(NUMBER_Y)}, {0, 0});
    number->setName("page_number");
    _number = number;
    if (_pages.empty()) {
        // The pivot is half the field, 230 by 60, so the notice is centred on the point where a
        // picture's centre would be.
        platform::TextField* notice =
            addText(Language::getString("after_levels"), NOTICE_WIDTH, NOTICE_HEIGHT, NOTICE_SIZE,
                    {float(CENTRE_X), float(PICTURE_Y)}, {float(NOTICE_WIDTH / 2), float(NOTICE_HEIGHT / 2)});
        notice->setName("after_levels");
        _empty = notice;
        return;
    }
    buildPage();
}

void ComicsPanel::buildPage() {
    loadPicture(picturePath(_pages[size_t(_index)]), float(CENTRE_X), float(PICTURE_Y), PICTURE_SCALE);
}

platform::TextField* ComicsPanel::addText(const std::string& text, int width, int height, float size,
                                          platform::Point at, platform::Point pivot) {
    const auto make = [&](uint32_t color, platform::Point offset) {
        auto field = std::make_unique<platform::TextField>(float(width), float(height), text,
                                                           Fonts::ARIAL_BLACK, size, color);
        field->setHAlign(platform::HAlign::Center);
        field->setVAlign(platform::VAlign::Center);
        field->setWordWrap(true);
        field->setAutoScale(true);
        field->setPivot(pivot.x, pivot.y);
        field->setPosition(at.x + offset.x, at.y + offset.y);
        return field;
    };
    if (shadowedTexts()) {
        // A dark copy 2 px away at 45 degrees.
        auto shadow = make(0x000000, {SHADOW_OFFSET, SHADOW_OFFSET});
        shadow->setAlpha(SHADOW_ALPHA);
        shadow->setName("text_shadow");
        // Added before the text itself, so that it is drawn behind.
        _page->addChild(std::move(shadow));
    }
    return _page->addChild(make(TEXT_COLOR, {0, 0}));
}

void ComicsPanel::loadPicture(const std::string& path, float x, float y, float scale) {
    // A picture already held by the media loader needs no spinner.
    if (spinnerWhileLoading() && !MediaLoader::getObject(path)) {
        auto spinner = std::make_unique<LoaderAnimation>(0, 0);
        spinner->setPosition(x, y);
        _spinner = _page->addChild(std::move(spinner));
    }
    // A load that answers after its page was left is detached, so it never reaches a later page.
    _loader = MediaLoader::load(
        path, guard([this, x, y, scale](const MediaObject& object) {
            _loader.reset();
            if (_spinner) _spinner->destroyAnimation();
            _spinner.reset();
            if (!object || !object->bitmap || object->bitmap->width <= 0 || !_page) return;
            const std::shared_ptr<const platform::Bitmap> bitmap = object->bitmap;
            _texture = platform::Texture::fromPixels(bitmap->width, bitmap->height, bitmap->rgba.data());
            // The lambda shares ownership of the bitmap, so the pixels are still there if the
            // texture has to be uploaded again.
            _texture.setRestore(
                [bitmap](platform::Texture& base) { base.uploadPixels(bitmap->rgba.data()); });
            auto image = std::make_unique<platform::Image>(_texture);
            // Integer halves keep the pivot on a whole pixel: a width of 801 gives 400.
            image->setPivot(float(bitmap->width / 2), float(bitmap->height / 2));
            image->setScale(scale);
            image->setPosition(x, y);
            image->setName(_pages[size_t(_index)]);
            // Put at the bottom of the page, because the number was added earlier and would
            // otherwise be covered by the picture.
            _picture = _page->addChildAt(std::move(image), 0);
        }),
        guard([this] {
            // On failure the spinner goes and the page keeps just its number.
            _loader.reset();
            if (_spinner) _spinner->destroyAnimation();
            _spinner.reset();
        }));
}

void ComicsPanel::leavePage() {
    // Detached first, so a late answer can't add a picture to a page that is being emptied.
    if (_loader) _loader->clearLoaderInformation();
    _loader.reset();
    if (_page) _page->disposeChildren();
    onPageLeft();
    _picture.reset();
    _number.reset();
    _empty.reset();
    _spinner.reset();
    // Released after the children, since the image among them draws from this texture.
    _texture.dispose();
    _texture = {};
}

void ComicsPanel::destroyPanel() {
    dispose();
}

void ComicsPanel::onDispose() {
    // Runs while the page container is still set, so that its children and the pending load are
    // dealt with before the pointer is dropped.
    leavePage();
    _page = nullptr;
    ITabPanel::onDispose();
}
