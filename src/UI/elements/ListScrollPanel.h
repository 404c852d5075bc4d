#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/ui/List.h"

// The base of the friend lists: the UI kit's list, with the game's scroll bar, of items {userId: a
// friend's social id}; the rows and their layout come from the derived list.
//
// The list is built from the hooks listLayout and itemClass, which the derived list answers, so it is
// built after construction: make panels with create<T>(...), which does both. A panel made otherwise
// builds its list when first given friends.
class ListScrollPanel : public platform::DisplayObjectContainer {
  public:
    static constexpr int LIST_WIDTH = 550;
    static constexpr int LIST_HEIGHT = 327;
    static constexpr float THUMB_SCALE = 0.7f;
    static constexpr int BAR_INSET = 5;

    template <class T, class... Args>
    static std::unique_ptr<T> create(Args&&... args) {
        auto panel = std::make_unique<T>(std::forward<Args>(args)...);
        panel->createList();
        return panel;
    }

    // Appends an item per id, in order, and shows them.
    virtual void initFriends(const std::vector<std::string>& socialIds);
    virtual std::unique_ptr<platform::ScrollBar> verticalScrollBarFactory() const;
    void clearItems();
    // Empties and drops the list and its collection.
    void clearPanel();
    void destroyPanel();
    void removeItem(const nlohmann::json& item);

    platform::List* list() const { return _friendList; }
    const std::shared_ptr<platform::ListCollection>& collection() const { return _listCollection; }

    const char* typeName() const override { return "ListScrollPanel"; }

  protected:
    // None by default: the list's rows stand one under another.
    virtual std::unique_ptr<platform::Layout> listLayout() const { return nullptr; }
    virtual platform::List::RendererFactory itemClass() const { return {}; }
    virtual void redrawFriends(const std::vector<platform::ItemRenderer*>& rows) {}
    void createList();

    platform::List* _friendList = nullptr;
    std::shared_ptr<platform::ListCollection> _listCollection;

  private:
    bool _listBuilt = false;
};
