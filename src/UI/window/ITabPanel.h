#pragma once
#include <string>

#include "platform/display/DisplayObjectContainer.h"

// The panel of one tab of a tab window. It is made with its window, hidden, named after its tab
// ("tabCoins" gives "tabCoinsPanel"); the window builds its content on the panel's first selection
// only and destroys it with the window, built or not. Only the selected tab's panel is visible.
class ITabPanel : public platform::DisplayObjectContainer {
  public:
    explicit ITabPanel(const std::string& name) {
        setName(name);
        setVisible(false);
    }

    // The panel's translated title; tab windows with a title field show the active panel's.
    virtual std::string getTitle() const = 0;
    virtual void initTab() = 0;
    virtual bool isInited() const = 0;
    // Frees what the panel built; any disposal ends the panel through it.
    virtual void destroyPanel() { dispose(); }

    const char* typeName() const override { return "ITabPanel"; }
};
