/*
 * Lays out an icon, a text to its right and a coloured badge on the icon's corner. The target id
 * decides the picture, the text width and where the count comes from. The static getTaskItemImg()
 * finds the picture and needs no item, while build() adds the parts in order, because text and
 * badge are placed by the icon's size. Count and badge colour are read during build() and do not
 * follow later progress by themselves.
 */
#include "UI/elements/WindowTaskItem.h"

#include <algorithm>

#include "UI/elements/CheckButton.h"
#include "UI/elements/ProportionTextField.h"
#include "logicGame/StaticData.h"
#include "logicGame/view/elements/CellLayerBase.h"
#include "logicGame/view/elements/VSpeck.h"
#include "logicGame/view/panels/GameScorePanel.h"
#include "logicGame/view/panels/LeftPanel.h"
#include "logicGame/view/panels/NencyTasksPanel.h"
#include "managers/Atlases.h"
#include "managers/Fonts.h"
#include "managers/Language.h"

namespace {

// Moves the pictures of a holder so that together they start at its top-left corner: piece
// pictures may be centred or turned about their origin.
void alignToCorner(platform::DisplayObjectContainer& holder) {
    // Measured once before the loop, since moving a child changes the bounds. Pictures that start
    // at x = -20 all move right by 20 and so keep their places relative to each other.
    const platform::Rect b = holder.bounds(&holder);
    for (int k = 0; k < holder.numChildren(); ++k) {
        platform::DisplayObject* child = holder.childAt(k);
        child->setPosition(child->x() - b.x, child->y() - b.y);
    }
}

}  // namespace

WindowTaskItem::WindowTaskItem(int targetId, int need, std::shared_ptr<nlohmann::json> levelData)
    : _targetId(targetId), _need(need), _levelData(std::move(levelData)) {}

WindowTaskItem::TaskItemImg WindowTaskItem::getTaskItemImg(int targetId, const nlohmann::json& levelData) {
    TaskItemImg out;
    auto holder = std::make_unique<platform::DisplayObjectContainer>();
    // Score and stars share one picture, left at its own size, and a wider text box.
    if (targetId == StaticData::SCORE || targetId == StaticData::STARS) {
        out.textWidth = STAR_TEXT_WIDTH;
        if (auto star = Atlases::getImageFromTexture("small_star_fill_icon"))
            holder->addChild(std::move(star));
    } else if (targetId >= StaticData::SPEAK_MAIN) {
        // Ids from SPEAK_MAIN up carry a kind as their offset: SPEAK_MAIN + 2 asks for the images
        // of 2.
        VSpeck::Images images = VSpeck::getImages(targetId - StaticData::SPEAK_MAIN, &levelData);
        if (images.img) holder->addChild(std::move(images.img));
        // Added second, so it lies over the first picture.
        if (images.img2) holder->addChild(std::move(images.img2));
        holder->setScale(ICON_SCALE);
    } else {
        if (auto layer = CellLayerBase::getImages(targetId)) holder->addChild(std::move(layer));
        holder->setScale(ICON_SCALE);
    }
    // No picture was found: img stays null, but the text width chosen above still goes back to the
    // caller.
    if (holder->numChildren() == 0) return out;
    alignToCorner(*holder);
    out.img = std::move(holder);
    return out;
}

// Meant to run once per item, as each call adds another icon, text and badge. It calls the virtual
// counterText() and addCheck(), which in a constructor would not reach a subclass.
void WindowTaskItem::build() {
    TaskItemImg look = getTaskItemImg(_targetId, _levelData ? *_levelData : nlohmann::json::object());
    float textX = 0, iconHeight = float(TEXT_HEIGHT);
    if (look.img) {
        _icon = addChild(std::move(look.img));
        textX = _icon->width();
        iconHeight = std::max(iconHeight, _icon->height());
    }
    auto text = std::make_unique<ProportionTextField>(look.textWidth, TEXT_HEIGHT, counterText(),
                                                      Fonts::CENTURY_BOLD, FONT_SIZE, TEXT_COLOR, true);
    text->setHAlign(platform::HAlign::Left);
    text->setAutoScale(true);
    // Centres the text on an icon taller than it: an icon of 60 gives y = 10, and one of 30 gives
    // 0 because iconHeight is at least TEXT_HEIGHT.
    text->setPosition(textX, float(int((iconHeight - TEXT_HEIGHT) / 2)));
    _text = addChild(std::move(text));
    addCheck();
}

// Reads the live game panels; when the panel is not there the count is 0.
int WindowTaskItem::current() const {
    if (_targetId == StaticData::STARS) {
        const GameScorePanel* scores = GameScorePanel::instance();
        return scores ? scores->stars() : 0;
    }
    const NencyTasksPanel* main = LeftPanel::nency();
    return main ? main->getItemCount(_targetId) : 0;
}

std::string WindowTaskItem::counterText() const {
    // The stars target shows a fixed phrase and no "have/need" pair.
    if (_targetId == StaticData::STARS) return Language::getString("scor_1_star");
    return std::to_string(current()) + "/" + std::to_string(_need);
}

void WindowTaskItem::addCheck() {
    // The badge is only a picture, so its click does nothing. Reaching the need exactly is enough
    // for green: 6 of 6 is green, 5 of 6 red.
    auto check = std::make_unique<CheckButton>(
        std::function<void()>{}, current() < _need ? CheckButton::TYPE_RED : CheckButton::TYPE_GREEN);
    check->setScale(BADGE_SCALE);
    check->setTouchable(false);
    // On the icon's lower right corner.
    const float right = _icon ? _icon->x() + _icon->width() : 0;
    const float bottom = _icon ? _icon->y() + _icon->height() : float(TEXT_HEIGHT);
    // The size is read after scaling, so the badge's corner meets the icon's. Without an icon the
    // badge ends at x = 0, left of the text.
    check->setPosition(right - check->width(), bottom - check->height());
    _check = addChild(std::move(check));
}

void WindowTaskItem::destroyItem() {
    dispose();
}

void WindowTaskItem::onDispose() {
    // The tree owns these children; the pointers are cleared so that the accessors return null
    // afterwards.
    _icon = nullptr;
    _text = nullptr;
    _check = nullptr;
    DisplayObjectContainer::onDispose();
}
