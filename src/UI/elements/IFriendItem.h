#pragma once
#include <memory>
#include <string>

class Friend;

// The contract of a row of a friend list (invitations, help, gifts). Rows are the item renderers of
// their list: handed a new item as the list scrolls, they rebuild their look from it.
class IFriendItem {
  public:
    virtual ~IFriendItem() = default;

    // Set-up of the row after it is made.
    virtual void init() = 0;
    // Releases the parts the row has drawn (check box, background, name); harmless before it drew any.
    virtual void freeMem() = 0;
    // Sets the row's selection and its check box.
    virtual void check(bool checked) = 0;
    // Drops the friend, frees what freeMem frees, disposes the row's children and detaches the row.
    virtual void destroyItem() = 0;
    virtual std::string userName() const = 0;
    virtual std::shared_ptr<Friend> user() const = 0;
    virtual bool isChecked() const = 0;
};
