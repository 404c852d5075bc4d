/*
 * Holds the items in one vector and, after an edit has been made, tells the subscribers that
 * something changed but not what. An edit with an index it can't use is either turned into an
 * append or dropped, and a dropped edit sends nothing. Clearing an empty list is silent too, while
 * setItems reports even when the new items equal the old.
 */
#include "platform/ui/ListCollection.h"

#include <algorithm>

namespace platform {

const ListCollection::Item& ListCollection::itemAt(int index) const {
    // Static, because the caller gets a reference that must outlive the call.
    static const Item none;
    return index >= 0 && index < length() ? _items[size_t(index)] : none;
}

int ListCollection::indexOf(const Item& item) const {
    const auto it = std::find(_items.begin(), _items.end(), item);
    return it == _items.end() ? -1 : int(it - _items.begin());
}

void ListCollection::addItem(Item item) {
    _items.push_back(std::move(item));
    changed();
}

void ListCollection::addItemAt(Item item, int index) {
    if (index < 0 || index > length()) index = length();
    _items.insert(_items.begin() + index, std::move(item));
    changed();
}

void ListCollection::setItemAt(Item item, int index) {
    if (index < 0 || index >= length()) return;
    _items[size_t(index)] = std::move(item);
    changed();
}

bool ListCollection::removeItem(const Item& item) {
    const int i = indexOf(item);
    if (i < 0) return false;
    removeItemAt(i);
    return true;
}

void ListCollection::removeItemAt(int index) {
    if (index < 0 || index >= length()) return;
    _items.erase(_items.begin() + index);
    changed();
}

void ListCollection::removeAll() {
    if (_items.empty()) return;
    _items.clear();
    changed();
}

void ListCollection::setItems(std::vector<Item> items) {
    _items = std::move(items);
    changed();
}

Subscription ListCollection::onChange(std::function<void()> fn) {
    // Key 0 is the one changed() dispatches on; the two must stay the same.
    return _events.add(0, [fn = std::move(fn)](const Change&) { fn(); });
}

}  // namespace platform
