#pragma once
#include <nlohmann/json.hpp>

#include "platform/display/DisplayObjectContainer.h"

namespace platform {

class List;

// A row of a list. The list makes rows only for the items in view and hands a row a new item as it
// scrolls, so a row draws everything it shows from its item in commitData, each time it is called.
class ItemRenderer : public DisplayObjectContainer {
  public:
    const nlohmann::json& data() const { return _data; }
    // The item's index in the list's collection; -1 while the row holds no item.
    int index() const { return _index; }
    // The list the row belongs to, or nullptr before it is placed.
    List* owner() const { return _owner; }

    // Called by the list; commitData follows only when the item or its index changed.
    void setData(const nlohmann::json& item, int index);
    void clearData();

    const char* typeName() const override { return "ItemRenderer"; }

  protected:
    virtual void commitData() {}

  private:
    friend class List;
    nlohmann::json _data;
    int _index = -1;
    List* _owner = nullptr;
};

}  // namespace platform
