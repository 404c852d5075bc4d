#pragma once
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/EventDispatcher.h"

namespace platform {

// The items a list shows, in order: plain records. Whoever shows them hears every change and reads
// the items again.
class ListCollection {
  public:
    using Item = nlohmann::json;

    ListCollection() = default;
    explicit ListCollection(std::vector<Item> items) : _items(std::move(items)) {}
    ListCollection(const ListCollection&) = delete;
    ListCollection& operator=(const ListCollection&) = delete;

    int length() const { return static_cast<int>(_items.size()); }
    const std::vector<Item>& items() const { return _items; }
    // A null item outside the range.
    const Item& itemAt(int index) const;
    // -1 when no item equals it.
    int indexOf(const Item& item) const;

    void addItem(Item item);
    // An index outside [0, length] appends.
    void addItemAt(Item item, int index);
    void setItemAt(Item item, int index);
    // Removes the first item equal to it; false when there is none.
    bool removeItem(const Item& item);
    void removeItemAt(int index);
    void removeAll();
    void setItems(std::vector<Item> items);

    [[nodiscard]] Subscription onChange(std::function<void()> fn);

  private:
    struct Change {};
    void changed() { _events.dispatch(0, Change{}); }

    std::vector<Item> _items;
    EventDispatcher<Change, int> _events;
};

}  // namespace platform
