#pragma once
#include "UI/panels/BottomSideFriendPanel.h"

// The friends' ranking beside a window in landscape: the narrow rows, aligned to the right.
class RightSideFriendPanel : public BottomSideFriendPanel {
  public:
    const char* typeName() const override { return "RightSideFriendPanel"; }

  protected:
    platform::HAlign rowAlign() const override { return platform::HAlign::Right; }
    platform::List::RendererFactory itemClass() const override;
};
