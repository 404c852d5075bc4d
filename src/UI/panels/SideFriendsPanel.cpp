/*
 * Builds the friends' ranking shown beside or below a window: a background, a title, a scrolling
 * list and an invite button. Each updateView() disposes the old parts and builds new ones for the
 * current orientation. The layout runs from top to bottom: the background gives the overall size,
 * the title's lower edge places the list, and the button sits on the bottom edge.
 */
#include "UI/panels/SideFriendsPanel.h"

#include "Dimansion.h"
#include "UI/elements/BaseButton.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/panels/RightSideFriendPanel.h"
#include "UI/window/SendRequestFriendsWindow.h"
#include "managers/Atlases.h"
#include "managers/Fonts.h"
#include "managers/Friends.h"
#include "managers/Language.h"
#include "platform/display/Image.h"
#include "utils/ConvertHelper.h"

namespace {
constexpr uint32_t TITLE_COLOR = 0xFFE192;
}  // namespace

// A null level is replaced by an empty object, so updateView() can dereference it without a check.
SideFriendsPanel::SideFriendsPanel(std::shared_ptr<nlohmann::json> level)
    : _level(level ? std::move(level) : std::make_shared<nlohmann::json>(nlohmann::json::object())) {
    updateView();
}

// A square screen counts as upright.
bool SideFriendsPanel::landscape() {
    return Dimansion::width() > Dimansion::height();
}

// Takes the parts down while the panel itself lives on. A part may be null, as the background is
// when its texture is missing; the pointers are reset so that none is left to a disposed part.
void SideFriendsPanel::clear() {
    if (_list) _list->destroyPanel();
    if (_invite) _invite->destroyButton();
    for (platform::DisplayObject* part :
         {static_cast<platform::DisplayObject*>(_bg), static_cast<platform::DisplayObject*>(_title)})
        if (part) part->dispose();
    _bg = nullptr;
    _title = nullptr;
    _list = nullptr;
    _invite = nullptr;
}

void SideFriendsPanel::updateView() {
    clear();
    const bool wide = landscape();
    if (auto bg = Atlases::getImageFromTexture(BACKGROUND)) {
        // Stretched before the width is read below, so the title, list and button are laid out
        // across the stretched plate.
        if (!wide) bg->setScaleX(PORTRAIT_STRETCH);
        _bg = addChild(std::move(bg));
    }
    const float w = _bg ? _bg->width() : 0, h = _bg ? _bg->height() : 0;
    // Turns the width back into design units for the title field: 600 pixels at a proportion of
    // 1.5 give 400.
    const int designW = int(w / float(Dimansion::scaleProportion()));

    auto title = std::make_unique<ProportionTextField>(wide ? designW - TITLE_X : designW, TITLE_HEIGHT,
                                                       Language::getString("top_friends"),
                                                       Fonts::CENTURY_BOLD, TITLE_SIZE, TITLE_COLOR, true);
    title->setAutoScale(true);
    title->setName("friends_panel_title");
    if (wide) {
        title->setHAlign(platform::HAlign::Left);
        title->setPosition(float(Dimansion::propValue(TITLE_X)), float(Dimansion::propValue(TITLE_Y)));
    } else {
        title->setPosition(0, h * TITLE_PORTRAIT_AT);
    }
    _title = addChild(std::move(title));
    const float titleBottom = _title->y() + _title->height();

    const int id = ConvertHelper::getAsInt(ConvertHelper::find(*_level, "id"));
    std::unique_ptr<BottomSideFriendPanel> list;
    if (wide) {
        const float listY = titleBottom + float(Dimansion::propValue(LIST_GAP));
        // The height is what remains under the title, less LIST_SHORTER, and not less LIST_GAP as
        // well: the gap only moves the list down.
        list = BottomSideFriendPanel::make<RightSideFriendPanel>(
            int(w), int(h - titleBottom - float(Dimansion::propValue(LIST_SHORTER))));
        list->setY(listY);
    } else {
        list = BottomSideFriendPanel::make<BottomSideFriendPanel>(int(w),
                                                                  Dimansion::propValue(PORTRAIT_LIST_HEIGHT));
        list->setY(titleBottom);
    }
    list->setName("friends_panel_list");
    _list = addChild(std::move(list));
    // The id that selects the ranking is also handed to the list, so both refer to the same level.
    _list->prepareFriends(Friends::getSortedScoreFriends(id), id);
    // Upright only two rows or so show: a cut one at either end of the scroll would be hidden there.
    if (!wide) _list->fitWholeRows();

    auto invite = std::make_unique<BaseButton>(Language::getString("invite_friend"),
                                               [] { SendRequestFriendsWindow::show(); });
    invite->setName("friends_panel_invite");
    // One line, shrunk to fit: a longer text ("Пригласить друга") broke in two on the plate.
    invite->setLabelFormat({.wordWrap = false});
    // Centred across, with its middle on the background's bottom edge: a button 60 high on a plate
    // 500 high starts at 470 and hangs 30 below. The casts drop fractions, which puts the button
    // on whole pixels.
    invite->setPosition(float(int((w - invite->width()) / 2)), float(int(h - invite->height() / 2)));
    _invite = addChild(std::move(invite));
}

// Only forgets the pointers, unlike clear(), and leaves the rest to the base class.
void SideFriendsPanel::onDispose() {
    _bg = nullptr;
    _title = nullptr;
    _list = nullptr;
    _invite = nullptr;
    platform::DisplayObjectContainer::onDispose();
}
