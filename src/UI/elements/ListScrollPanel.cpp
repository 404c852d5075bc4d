/*
 * Wraps a scrolling list and the collection that feeds it. createList builds both once from the
 * derived class's hooks, initFriends appends items to the collection and attaches it, and
 * clearPanel takes both down again.
 */
#include "UI/elements/ListScrollPanel.h"

#include "Dimansion.h"
#include "managers/Atlases.h"
#include "platform/display/Button.h"

void ListScrollPanel::createList() {
    // Both create<T>() and initFriends come through here, so the flag keeps the second call from
    // adding another list.
    if (_listBuilt) return;
    _listBuilt = true;
    _listCollection = std::make_shared<platform::ListCollection>();
    auto list = std::make_unique<platform::List>(float(Dimansion::propValue(LIST_WIDTH)),
                                                 float(Dimansion::propValue(LIST_HEIGHT)));
    list->setLayout(listLayout());
    // The call goes through the virtual method, so a derived panel can supply its own bar.
    list->setVerticalScrollBarFactory([this] { return verticalScrollBarFactory(); });
    list->setVerticalScrollPolicy(platform::List::ScrollPolicy::On);
    list->setItemRendererFactory(itemClass());
    list->setAutoHideBackground(true);
    _friendList = addChild(std::move(list));
}

std::unique_ptr<platform::ScrollBar> ListScrollPanel::verticalScrollBarFactory() const {
    const platform::Texture thumbLook = Atlases::getTexture("scrol_btn");
    auto thumb = std::make_unique<platform::Button>(thumbLook, thumbLook);
    thumb->setScale(THUMB_SCALE);
    auto bar = std::make_unique<platform::ScrollBar>(std::move(thumb));
    bar->setPadding(0, float(BAR_INSET), 0);
    bar->liveDragging = true;
    return bar;
}

void ListScrollPanel::initFriends(const std::vector<std::string>& socialIds) {
    createList();
    // clearPanel drops the list but leaves the built flag set, so createList does nothing
    // afterwards and the ids are ignored here.
    if (!_friendList) return;
    // Works on a copy and sets it back in one go, rather than changing the collection once per
    // friend. Ids already present are not filtered out, so repeating one adds a second row.
    std::vector<nlohmann::json> items = _listCollection->items();
    for (const std::string& id : socialIds) items.push_back({{"userId", id}});
    _listCollection->setItems(std::move(items));
    // The bar stands in the list's layout, so it shows all the time rather than briefly.
    _friendList->setDataProvider(_listCollection);
}

void ListScrollPanel::clearItems() {
    if (_listCollection) _listCollection->removeAll();
}

void ListScrollPanel::removeItem(const nlohmann::json& item) {
    if (_listCollection) _listCollection->removeItem(item);
}

void ListScrollPanel::clearPanel() {
    clearItems();
    if (_friendList) {
        // The list lets go of the collection before it is disposed, and the pointer is cleared so
        // that later calls see no list.
        _friendList->setDataProvider(nullptr);
        _friendList->dispose();
    }
    _friendList = nullptr;
    _listCollection.reset();
}

void ListScrollPanel::destroyPanel() {
    clearPanel();
    dispose();
}
