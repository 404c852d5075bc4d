#pragma once
#include <string>

#include "UI/window/ITabPanel.h"

// The base of the shop's tab panels: placed in the window's body in design pixels, with its rows
// indented by itemsDist from the body's left edge.
class BaseWindowTab : public ITabPanel {
  public:
    static constexpr int itemsDist = 20;
    // The width of a row: the body's width less an indent on either side.
    static constexpr int ROW_WIDTH = 680;

    using ITabPanel::ITabPanel;

    void initPosition(int x, int y);
    // Lays a row's background picture into the row and answers the row's height; a pack without the
    // picture gets a plain plate of that height instead.
    static float addRowBackground(platform::DisplayObjectContainer& row, const std::string& texture,
                                  float fallbackHeight);
    bool isInited() const override { return _inited; }

    const char* typeName() const override { return "BaseWindowTab"; }

  protected:
    bool _inited = false;
};
