#include "logicGame/view/panels/BoostersPanel.h"

#include "AppLog.h"
#include "Match3.h"
#include "UI/elements/ToolTipPopup.h"
#include "UI/window/ShopWindow.h"
#include "helpers/WindowHelper.h"
#include "logicGame/StaticData.h"
#include "logicGame/tutorial/Tutorial.h"
#include "logicGame/view/FieldPanel.h"
#include "logicGame/view/elements/BoosterCursor.h"
#include "logicGame/view/panels/BoosterAcceptPanel.h"
#include "logicGame/view/panels/BoosterItem.h"
#include "managers/Language.h"
#include "netuser/User.h"

BoostersPanel::BoostersPanel() {
    setName("boosters_panel");
    // The record's counts are keyed by id, so the buttons come in id order.
    for (const auto& [id, count] : Match3::user().boosters()) {
        (void)count;
        _items.push_back(addChild(std::make_unique<BoosterItem>(id, [this, id] { onItemClick(id); })));
    }
    _boostersUpdate = User::dispatcher().add(UserEvent::BOOSTERS_UPDATE,
                                             guard([this](const UserEvent&) { updateBoosters(); }));
}

BoostersPanel::~BoostersPanel() = default;

BoosterItem* BoostersPanel::item(int boosterId) const {
    for (BoosterItem* i : _items)
        if (i && i->boosterId() == boosterId) return i;
    return nullptr;
}

void BoostersPanel::updateBoosters() {
    for (BoosterItem* i : _items)
        if (i) i->updateBooster();
}

void BoostersPanel::onItemClick(int boosterId) {
    // The button has played its click; a locked booster does nothing more.
    BoosterItem* button = item(boosterId);
    if (!button || !button->opened()) return;
    // One booster at a time: the open bar stays as it is, and so does everything else.
    if (BoosterAcceptPanel::instance()) return;
    if (Match3::user().boosterCount(boosterId) <= 0) {
        WindowParams params;
        params.set("goto", std::string("tabBoosters"));
        WindowHelper::show<ShopWindow>(std::move(params));
        return;
    }
    if (!BoosterAcceptPanel::levelAcceptsBooster()) {
        AppLog::tr("[BoostersPanel] booster", boosterId, "refused: a turn runs or the level is over");
        return;
    }
    const FieldPanel* board = FieldPanel::instance();
    if (boosterId == StaticData::BOOSTER_ID_OLDMAN && !(board && board->hasBombs())) {
        ToolTipPopup::show(button, Language::getString("no_bombs_her"));
        return;
    }
    choose(boosterId);
}

void BoostersPanel::choose(int boosterId) {
    if (!BoosterAcceptPanel::show(boosterId)) return;
    // A tutorial that teaches the booster points at the bar's tick next, which only now exists.
    Tutorial::clear();
    Tutorial::initTutorObjects();
    Tutorial::nextStep();
    // The picture is picked up from its button: a touch screen has no hovering pointer to fetch it.
    std::optional<platform::Point> from;
    if (const BoosterItem* button = item(boosterId)) {
        const platform::Rect r = button->bounds(button);
        from = button->localToGlobal({r.x + r.width / 2, r.y + r.height / 2});
    }
    BoosterCursor::show(boosterId, from);
}

void BoostersPanel::destroyPanel() {
    _boostersUpdate.reset();
    BoosterAcceptPanel::hide();
    // A booster lent for this level goes with it: kept, it would make the next one free on any level.
    User& user = Match3::user();
    if (user.testBooster() > 0) user.removeTutorBooster(user.lentBooster());
    for (BoosterItem* i : _items)
        if (i) i->destroyButton();
    _items.clear();
    dispose();
}

void BoostersPanel::onDispose() {
    _boostersUpdate.reset();
    _items.clear();
    DisplayObjectContainer::onDispose();
}
